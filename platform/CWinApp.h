// The application object: one per program, constructed as a global before
// the entry point runs, which then calls InitInstance once.
//
// To use: derive, override InitInstance, and define one global object of
// the derived class. InitInstance returning FALSE ends the program without
// a message loop.
#pragma once

#include "platform/CWnd.h"

#include <string>

// The command that F1 sends, and the string that may hold the
// application's title.
inline constexpr UINT ID_HELP = 0xE146;
inline constexpr UINT AFX_IDS_APP_TITLE = 0xE000;

class CWinApp : public CCmdTarget
{
public:
    // With no name the title string of the resources names the application,
    // or else the executable's file name without its extension.
    explicit CWinApp(const char* pszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The one application object, or null before it is constructed.
    static CWinApp* Current();
    // The module whose resources the dialogs and strings come from.
    static HINSTANCE ResourceHandle();
    // The framework's own message box: the application's name as caption.
    static int ShowMessageBox(HWND hOwner, const char* pszText, UINT nType);

    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();

    HICON LoadIcon(UINT nIDResource) const;

    // Help for F1; there is no help file, so it shows nothing.
    void OnHelp();

    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;

private:
    // The caption of the framework's own boxes.
    const char* AppName();

    std::string m_strAppName;
    bool m_bNameGiven;

    DECLARE_MESSAGE_MAP()
};

// The entry point's work, callable from WinMain: sets the process's error
// mode (win32/ErrorMode.h), then starts the application.
int RunApplication(HINSTANCE hInstance);
