// The built Kavoster.exe, started as a process of its own and driven from
// outside through window messages, as a user's clicks and keys would drive it.
//
// To use:
//
//     KavosterProcess kavoster({.currentFolder = folder.Path()});
//     ASSERT_TRUE(kavoster.IsReady()) << kavoster.Failure();
//     kavoster.SetText(IDC_BASE, "0x50000000");
//     kavoster.Click(IDC_DUMP);                  // returns once the command has run
//     EXPECT_EQ(kavoster.Text(IDC_STATUS), "Dump complite...");
//     kavoster.PostClick(IDC_HEXVIEW);           // opens a modal window: do not wait in it
//     const HWND hView = kavoster.WaitForOwnedDialog(IDC_HEXTEXT);
//
// Every wait is bounded. The destructor ends the program and every process it
// started (the map viewer) if they are still running, so a failing test
// leaves nothing behind.
#pragma once

#include "UserInput.h"
#include "Waits.h"
#include "win32/Handle.h"

#include <windows.h>

#include <string>
#include <vector>

// How Kavoster.exe is started; every part may be left out (the initializers
// let a designated initializer name only some).
struct KavosterStart
{
    std::string arguments = {};       // its command line after the program's own name
    std::string currentFolder = {};   // the test's own when empty
    std::string mapViewerRecord = {}; // where the stand-in map viewer it starts records its command line
    std::string mapViewerFolder = {}; // put first on its search path: where a test places the stand-in
};

class KavosterProcess
{
public:
    // Starts Kavoster.exe and waits for its main window.
    explicit KavosterProcess(const KavosterStart& start = {});
    ~KavosterProcess();

    KavosterProcess(const KavosterProcess&) = delete;
    KavosterProcess& operator=(const KavosterProcess&) = delete;

    bool IsReady() const { return m_hMain != nullptr; }
    // Why the program is not ready, for a test's failure text.
    const std::string& Failure() const { return m_strFailure; }

    DWORD Id() const { return m_dwProcessId; }
    HANDLE Handle() const { return m_hProcess.get(); }
    HWND Main() const { return m_hMain; }
    HWND Item(int nId) const { return GetDlgItem(m_hMain, nId); }

    // The whole text of a control of the main dialog, and one put in whole,
    // as a program sets it: no typing limit applies (TypeChars and PasteText
    // of UserInput.h are what the keyboard and the clipboard do).
    std::string Text(int nId) const;
    void SetText(int nId, const std::string& text) const;

    // A button click that returns when its command has run; false when it
    // has not returned within dwTimeoutMs: the command hangs, or it opened a
    // modal window (whose loop the click then waits in).
    bool Click(int nId, DWORD dwTimeoutMs = kWaitBoundMs) const;
    // A click whose handling the sender does not wait for.
    void PostClick(int nId) const;

    // Selects the process list entry whose text is `entry`, as a pick from
    // the drop-down list does; false when the list has no such entry.
    bool SelectEntry(const std::string& entry) const;
    // Takes the selection away, as a refill of the list does.
    void ClearSelection() const;
    std::vector<std::string> Entries() const;

    // A shown dialog of this program owned by the main dialog; with nItemId,
    // one that has a child with that identifier (kMessageBoxTextId of
    // UserInput.h: a message box's text). Null after kWaitBoundMs.
    HWND WaitForOwnedDialog(int nItemId = 0) const;
    // Waits until the window is gone; false after kWaitBoundMs.
    bool WaitUntilClosed(HWND hWnd) const;
    // Waits until the process has ended, and gives its exit code; false
    // after kWaitBoundMs.
    bool WaitForExit(DWORD* pdwExitCode = nullptr) const;
    bool IsRunning() const;

    // Ends the program and what it started, at once.
    void Kill();
    // Ends what the program started (the map viewer), waiting for each.
    void EndChildren() const;

private:
    ProcessHandle m_hProcess;
    DWORD m_dwProcessId = 0;
    HWND m_hMain = nullptr;
    std::string m_strFailure;
};

// The shown main dialog of the process: a window titled "Kavoster" with the
// status line in it, or null while there is none. One look, no wait.
HWND FindShownMainDialog(DWORD processId);

// Windows path of the built Kavoster.exe.
std::string KavosterExePath();
