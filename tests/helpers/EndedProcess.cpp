#include "EndedProcess.h"

#include "ChildProcess.h"
#include "HelperPath.h"
#include "ProgramTexts.h"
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
    DWORD processId = 0;
    {
        // Our own handle keeps the process object, and with it the
        // identifier, alive; it goes before the identifier is checked.
        const StartedProcess started = StartProcess("\"" + HelperPath("kav_exit_at_once.exe") + "\"", "", failure);
        if (!started.hProcess)
            return 0;
        // A helper that had to be ended by force counts as a failure too.
        if (!WaitOrEnd(started.hProcess.get()))
        {
            failure = "the helper did not end within " + std::to_string(kWaitBoundMs) + " ms";
            return 0;
        }
        processId = started.dwId;
    }
    // CanOpen closes its handle before each new try, so the polling does not itself keep the
    // process object alive.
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
