#include "ChildProcess.h"

#include "AnsiCodePage.h"
#include "ProgramTexts.h"

namespace
{

// The process's owner; the thread's handle closed at once.
StartedProcess Started(const PROCESS_INFORMATION& started)
{
    const ThreadHandle thread(started.hThread);
    StartedProcess process;
    process.hProcess.reset(started.hProcess);
    process.dwId = started.dwProcessId;
    return process;
}

bool CanOpen(DWORD processId)
{
    const ProcessHandle process(OpenProcess(PROCESS_VM_READ, FALSE, processId));
    return static_cast<bool>(process);
}

} // namespace

std::string WindowsPath(std::string path)
{
    if (!path.empty() && path.front() == '/')
        path.insert(0, "Z:");
    for (char& ch : path)
    {
        if (ch == '/')
            ch = '\\';
    }
    return path;
}

std::string HelperPath(const char* pszExeName)
{
    return WindowsPath(KAV_HELPER_DIR) + '\\' + pszExeName;
}

StartedProcess StartProcess(const std::string& commandLine, const std::string& folder, std::string& failure)
{
    // CreateProcessA may write into the command line it is given.
    std::string writable = commandLine;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started = {};
    if (!::CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &started))
    {
        failure = "cannot start " + commandLine + ", error " + std::to_string(::GetLastError());
        return {};
    }
    return Started(started);
}

StartedProcess StartProcess(const std::wstring& commandLine, const std::string& folder, std::string& failure)
{
    std::wstring writable = commandLine;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started = {};
    const std::wstring wideFolder = InWide(folder);
    if (!::CreateProcessW(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : wideFolder.c_str(), &startup, &started))
    {
        failure = "cannot start a command line in UTF-16, error " + std::to_string(::GetLastError());
        return {};
    }
    return Started(started);
}

bool WaitOrEnd(HANDLE hProcess, DWORD dwWaitMs, UINT nExitCode)
{
    if (::WaitForSingleObject(hProcess, dwWaitMs) == WAIT_OBJECT_0)
        return true;
    ::TerminateProcess(hProcess, nExitCode);
    ::WaitForSingleObject(hProcess, kWaitBoundMs);
    return false;
}

DWORD EndedProcessId(std::string& failure)
{
    DWORD processId = 0;
    {
        // Our own handle keeps the process object, and with it the
        // identifier, alive; it goes before the identifier is checked.
        const StartedProcess started = StartProcess("\"" + HelperPath("kav_exit_at_once.exe") + "\"", "", failure);
        if (!started.hProcess)
            return 0;
        if (!WaitOrEnd(started.hProcess.get()))
        {
            failure = "the helper did not end within " + std::to_string(kWaitBoundMs) + " ms";
            return 0;
        }
        processId = started.dwId;
    }
    if (!WaitFor([&] { return !CanOpen(processId); }))
    {
        failure = "the ended helper's id " + std::to_string(processId) + " could still be opened after " +
                  std::to_string(kWaitBoundMs) + " ms";
        return 0;
    }
    return processId;
}

EndedEntry EndedProcessEntry()
{
    EndedEntry ended;
    ended.dwId = EndedProcessId(ended.failure);
    if (ended.dwId != 0)
        ended.text = EntryText(ended.dwId, "gone.exe");
    return ended;
}
