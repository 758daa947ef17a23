#include "ChildProcess.h"

#include "AnsiCodePage.h"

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

} // namespace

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
    // With dwWaitMs 0 this only asks whether the process has ended already.
    if (::WaitForSingleObject(hProcess, dwWaitMs) == WAIT_OBJECT_0)
        return true;
    ::TerminateProcess(hProcess, nExitCode);
    ::WaitForSingleObject(hProcess, kWaitBoundMs);
    return false;
}
