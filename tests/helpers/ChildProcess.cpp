/*
 * Starts child processes and ends them within a bounded time. StartProcess hands the new process
 * over as an owned handle with its identifier, and WaitOrEnd takes such a handle without owning
 * it.
 */
#include "ChildProcess.h"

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
    // Owned only to be closed on return: the process runs on without this handle.
    const ThreadHandle thread(started.hThread);
    StartedProcess process;
    process.hProcess.reset(started.hProcess);
    process.dwId = started.dwProcessId;
    return process;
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
