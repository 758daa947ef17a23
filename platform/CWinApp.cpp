#include "platform/CWinApp.h"

#include "platform/CString.h"
#include "win32/ErrorMode.h"
#include "win32/PathText.h"

namespace
{

CWinApp* g_pApp = nullptr;

} // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* pszAppName)
    : m_strAppName(pszAppName ? pszAppName : ""), m_bNameGiven(pszAppName != nullptr)
{
    g_pApp = this;
    m_hInstance = ::GetModuleHandleA(nullptr);
}

CWinApp::~CWinApp()
{
    // An object constructed later has taken the pointer over, and must keep it.
    if (g_pApp == this)
        g_pApp = nullptr;
}

CWinApp* CWinApp::Current()
{
    return g_pApp;
}

HINSTANCE CWinApp::ResourceHandle()
{
    return g_pApp && g_pApp->m_hInstance ? g_pApp->m_hInstance : ::GetModuleHandleA(nullptr);
}

const char* CWinApp::AppName()
{
    // Worked out on first use and kept; a name given to the constructor, even an empty one, skips
    // this.
    if (!m_bNameGiven && m_strAppName.empty())
    {
        CString title;
        if (title.LoadString(AFX_IDS_APP_TITLE))
        {
            m_strAppName = title.Str();
        }
        else
        {
            char szPath[MAX_PATH + 1] = {};
            ::GetModuleFileNameA(m_hInstance, szPath, MAX_PATH);
            std::string name = szPath;
            name.erase(0, AfterLastSeparator(name));
            // Only the last dot counts: "tool.v2.exe" becomes "tool.v2".
            if (const size_t dot = name.find_last_of('.'); dot != std::string::npos)
                name.erase(dot);
            m_strAppName = name;
        }
    }
    return m_strAppName.c_str();
}

int CWinApp::ShowMessageBox(HWND hOwner, const char* pszText, UINT nType)
{
    // With a null caption MessageBoxA shows its default title.
    const char* pszCaption = g_pApp ? g_pApp->AppName() : nullptr;
    return ::MessageBoxA(hOwner, pszText, pszCaption, nType);
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return FALSE;
}

int CWinApp::Run()
{
    MSG msg;
    // GetMessageA gives 0 for WM_QUIT and -1 on failure; both end the loop.
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0)
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    return 0;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIconA(m_hInstance, MAKEINTRESOURCEA(nIDResource));
}

void CWinApp::OnHelp()
{
}

int RunApplication(HINSTANCE hInstance)
{
    CWinApp* pApp = CWinApp::Current();
    if (pApp == nullptr)
        return 1;
    pApp->m_hInstance = hInstance;
    FailCriticalErrorsSilently();
    if (!pApp->InitApplication() || !pApp->InitInstance())
        return pApp->ExitInstance();
    return pApp->Run();
}
