/*
 * Launches the program under test, finds its dialogs by polling the top-level windows, and reads
 * their texts by message. The constructor keeps the process handle and id: window searches match
 * on the id, while waits and termination use the handle. After a failed start the handle stays
 * empty, so searches return null and waits false without delay.
 */
#include "KavosterProcess.h"

#include "HelperPath.h"

#include <vector>

namespace {

constexpr DWORD kWindowWaitMs = 30000;
constexpr DWORD kExitWaitMs = 20000;
constexpr DWORD kPollMs = 20;
constexpr UINT kSendTimeoutMs = 5000;

struct Search
{
    DWORD dwProcessId;
    HWND hOwner;  // null: a window with no owner, captioned "Kavoster"
    int nItemId;
    HWND hFound;
};

BOOL CALLBACK FindWindowOf(HWND hWnd, LPARAM lParam)
{
    auto* pSearch = reinterpret_cast<Search*>(lParam);
    DWORD dwProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcessId);
    char szClass[16] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    // These tests run first, so the caption request below, which can block for seconds, reaches
    // only visible dialogs of the wanted process.
    if (dwProcessId != pSearch->dwProcessId || std::string(szClass) != "#32770" || !::IsWindowVisible(hWnd))
        return TRUE;
    if (::GetWindow(hWnd, GW_OWNER) != pSearch->hOwner)
        return TRUE;
    // Without an owner the caption decides and nItemId is ignored; with one, the dialog must
    // contain that child.
    if (pSearch->hOwner == nullptr ? RemoteText(hWnd) != "Kavoster"
                                   : ::GetDlgItem(hWnd, pSearch->nItemId) == nullptr)
        return TRUE;
    pSearch->hFound = hWnd;
    return FALSE;
}

} // namespace

std::string KavosterPath()
{
    return WindowsPath(KAV_PROGRAM_PATH);
}

std::string RemoteText(HWND hWnd)
{
    char szText[1024] = {};
    DWORD_PTR nCopied = 0;
    // The timeout keeps a hung window from stalling the caller; nCopied excludes the terminator,
    // so at most 1023 characters come back.
    if (!::SendMessageTimeoutA(hWnd, WM_GETTEXT, sizeof szText, reinterpret_cast<LPARAM>(szText), SMTO_BLOCK,
                               kSendTimeoutMs, &nCopied))
        return "(no answer)";
    return std::string(szText, nCopied);
}

std::string RemoteItemText(HWND hDialog, int nId)
{
    return RemoteText(::GetDlgItem(hDialog, nId));
}

KavosterProcess::KavosterProcess(const std::string& arguments, const char* pszDirectory)
{
    std::string commandLine = "\"" + KavosterPath() + "\"";
    if (!arguments.empty())
        commandLine += " " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, pszDirectory, &startup,
                          &started))
    {
        m_strFailure = "cannot start " + commandLine + ", error " + std::to_string(::GetLastError());
        return;
    }
    m_hProcess.reset(started.hProcess);
    // Closes the thread handle on return; the process runs on.
    const ThreadHandle thread(started.hThread);
    m_dwProcessId = started.dwProcessId;
}

KavosterProcess::~KavosterProcess()
{
    // Termination is asynchronous, hence the second wait, of up to 20 seconds.
    if (m_hProcess && ::WaitForSingleObject(m_hProcess.get(), 0) == WAIT_TIMEOUT)
    {
        ::TerminateProcess(m_hProcess.get(), 99);
        ::WaitForSingleObject(m_hProcess.get(), kExitWaitMs);
    }
}

HWND KavosterProcess::MainWindow()
{
    return WaitForOwnedDialog(nullptr, 0);
}

HWND KavosterProcess::WaitForOwnedDialog(HWND hOwner, int nItemId)
{
    if (!m_hProcess)
        return nullptr;
    // Counts only the pauses: 30000 / 20 gives 1500 rounds, and time spent searching comes on top.
    for (DWORD dwWaited = 0; dwWaited < kWindowWaitMs; dwWaited += kPollMs)
    {
        Search search{m_dwProcessId, hOwner, nItemId, nullptr};
        ::EnumWindows(&FindWindowOf, reinterpret_cast<LPARAM>(&search));
        if (search.hFound != nullptr)
            return search.hFound;
        // The wait on the process is also the pause between rounds, so an exit ends the search at
        // once.
        if (::WaitForSingleObject(m_hProcess.get(), kPollMs) == WAIT_OBJECT_0)
        {
            m_strFailure = "the process ended before its window was found";
            return nullptr;
        }
    }
    m_strFailure = "no such window within " + std::to_string(kWindowWaitMs) + " ms";
    return nullptr;
}

bool KavosterProcess::IsRunning() const
{
    return m_hProcess && ::WaitForSingleObject(m_hProcess.get(), 0) == WAIT_TIMEOUT;
}

bool KavosterProcess::WaitForExit(DWORD* pdwExitCode, DWORD dwMs)
{
    // On a timeout, or without a process, *pdwExitCode stays as the caller set it.
    if (!m_hProcess || ::WaitForSingleObject(m_hProcess.get(), dwMs) != WAIT_OBJECT_0)
        return false;
    if (pdwExitCode != nullptr)
        ::GetExitCodeProcess(m_hProcess.get(), pdwExitCode);
    return true;
}
