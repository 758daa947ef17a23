// Starts the built Kavoster.exe as a process of its own and finds its
// windows, for tests that drive it only through window messages.
//
// To use:
//
//     KavosterProcess kavoster("any arguments");
//     const HWND hMain = kavoster.MainWindow();   // waits, bounded
//     ASSERT_NE(hMain, nullptr) << kavoster.Failure();
//     ::PostMessageA(hMain, WM_CLOSE, 0, 0);
//     EXPECT_TRUE(kavoster.WaitForExit());
//
// The destructor ends a process that is still running.
#pragma once

#include <windows.h>

#include <string>

#include "platform/Handle.h"

class KavosterProcess
{
public:
    // szDirectory: the working directory; null keeps this process's.
    explicit KavosterProcess(const std::string& arguments = "", const char* pszDirectory = nullptr);
    ~KavosterProcess();
    KavosterProcess(const KavosterProcess&) = delete;
    KavosterProcess& operator=(const KavosterProcess&) = delete;

    const std::string& Failure() const { return m_strFailure; }
    DWORD Id() const { return m_dwProcessId; }

    // The main dialog, once it is shown; null after the bounded wait.
    HWND MainWindow();
    // A dialog of the process owned by hOwner and shown, with a child of
    // identifier nItemId; null after the bounded wait.
    HWND WaitForOwnedDialog(HWND hOwner, int nItemId);
    // True when the process ended within dwMs; its exit code then.
    bool WaitForExit(DWORD* pdwExitCode = nullptr, DWORD dwMs = 20000);
    bool IsRunning() const;

private:
    ProcessHandle m_hProcess;
    DWORD m_dwProcessId = 0;
    std::string m_strFailure;
};

// The Windows path of the built program.
std::string KavosterPath();

// A control's text as the process that owns it gives it.
std::string RemoteText(HWND hWnd);
std::string RemoteItemText(HWND hDialog, int nId);
