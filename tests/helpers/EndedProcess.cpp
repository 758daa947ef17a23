#include "EndedProcess.h"

#include "FieldTexts.h"
#include "HelperPath.h"
#include "Waits.h"
#include "platform/Handle.h"

namespace
{

bool CanOpen(DWORD processId)
{
    const ProcessHandle process(OpenProcess(PROCESS_VM_READ, FALSE, processId));
    return static_cast<bool>(process);
}

} // namespace

DWORD EndedProcessId(std::string& failure)
{
    std::string commandLine = "\"" + HelperPath("kav_exit_at_once.exe") + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
    {
        failure = "cannot start " + commandLine + ", error " + std::to_string(GetLastError());
        return 0;
    }
    const DWORD processId = started.dwProcessId;
    {
        // Our own handles keep the process object, and with it the
        // identifier, alive; they go before the identifier is checked.
        const ProcessHandle process(started.hProcess);
        const ThreadHandle thread(started.hThread);
        if (WaitForSingleObject(process.get(), kWaitBoundMs) != WAIT_OBJECT_0)
        {
            TerminateProcess(process.get(), 1);
            failure = "the helper did not end within " + std::to_string(kWaitBoundMs) + " ms";
            return 0;
        }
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
