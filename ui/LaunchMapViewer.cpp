// "VmMap": starts the outside map viewer for the selected process, with the
// process identifier in decimal as its one argument, and leaves it be.
#include "ui/MainDialog.h"

#include <string>

#include "memory/ProcessLabel.h"
#include "memory/ProcessList.h"
#include "platform/Handle.h"
#include "ui/StatusLine.h"

namespace {

constexpr char kCommandLineFormat[] = "\"14 VMMap.exe\" %d";
// A writable area: CreateProcessA may change the command line it is given.
constexpr size_t kCommandLineSize = 1024;

} // namespace

// The record sizes the system expects of a 32-bit program.
static_assert(sizeof(STARTUPINFOA) == 68);

void MainDialog::LaunchMapViewer()
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;

    const std::string entry = SelectedProcessLabel(m_cbProcess);
    if (entry.empty())
        return;
    uint32_t processId = 0;
    if (!ParseProcessLabel(entry.c_str(), processId))
        return;

    char szCommandLine[kCommandLineSize];
    wsprintfA(szCommandLine, kCommandLineFormat, static_cast<int>(processId));

    // With no application name the system finds the viewer as it finds the
    // first word of any command line: beside our own exe first, then in the
    // current folder, the system folders and the search path.
    PROCESS_INFORMATION started{};
    if (!::CreateProcessA(nullptr, szCommandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &started)) {
        StatusLine status(*this);
        status.Write("Failed to execute VMMAP");
        return;
    }
    // The viewer lives on its own: neither waited for nor watched.
    ProcessHandle process(started.hProcess);
    ThreadHandle thread(started.hThread);
    process.reset();
    thread.reset();
}
