// How long the built Kavoster.exe takes from its start to its main dialog
// shown with the process list filled, beside two floors made from the same
// template 102 (kav_bare_dialog), started the same way in the same run: the
// bare dialog, and the bare dialog that also does the work the main dialog
// must do as it opens (both icons set, the list filled from one snapshot).
//
// A run is timed from just before CreateProcess until this benchmark, which
// looks every millisecond, finds a shown window of the new process with the
// status line in it (and, where the list is filled, entries in it). So all
// hold the system's process start, the runtime's and the template's dialog;
// the second floor holds the icons and the list besides, and Kavoster.exe
// its framework on top: its time over that floor's is the framework's own
// cost, which has the goal. The bare dialog's figure is printed beside it,
// with no goal, as is the bare dialog that registers the common controls
// first, as the framework does, which tells that part of the difference.
// Each run is then ended with Cancel. The programs take turns, after one run
// of each that is not counted.
//
// Usage: startup_bench [RUNS]   (default 15)
#include "BenchTiming.h"
#include "ChildProcess.h"
#include "HelperPath.h"
#include "KavosterProcess.h"
#include "Waits.h"
#include "ui/resource.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

constexpr double kGoalRatio = 1.03;

// Milliseconds from the start of `exe` to its main dialog shown, or a
// negative value when it did not show in time. The program is ended after.
double TimeToShown(const std::string& exe, const char* pszArguments, bool bNeedsEntries, std::string& failure)
{
    const std::string commandLine = "\"" + exe + "\"" + pszArguments;
    const Stopwatch clock;
    const StartedProcess started = StartProcess(commandLine, "", failure);
    if (!started.hProcess)
        return -1;
    const HANDLE process = started.hProcess.get();

    HWND hFound = nullptr;
    double ms = -1;
    while (clock.Milliseconds() < kWaitBoundMs && ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT)
    {
        const HWND hShown = FindShownMainDialog(started.dwId);
        if (hShown != nullptr && (!bNeedsEntries || Send(::GetDlgItem(hShown, IDC_PROCESS), CB_GETCOUNT, 0, 0) > 0))
        {
            hFound = hShown;
            ms = clock.Milliseconds();
            break;
        }
        ::Sleep(1);
    }
    if (hFound == nullptr)
        failure = exe + " showed no main dialog within " + std::to_string(kWaitBoundMs) + " ms";
    else
        PostClick(hFound, IDCANCEL);
    WaitOrEnd(process);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    const int nRuns = argc > 1 ? std::atoi(argv[1]) : 15;
    if (nRuns <= 0)
    {
        std::printf("startup_bench: RUNS must be at least 1\n");
        return 2;
    }
    struct Program
    {
        const char* pszName;
        std::string exe;
        const char* pszArguments;
        bool bNeedsEntries;
        std::vector<double> ms;
    };
    const std::string bare = WindowsPath(KAV_BARE_DIALOG_EXE);
    Program programs[] = {
        {"Kavoster.exe", KavosterExePath(), "", true, {}},
        {"bare + work", bare, " --icons-and-list", true, {}},
        {"bare dialog", bare, "", false, {}},
        {"bare + comctl", bare, " --common-controls", false, {}},
    };

    std::printf("startup_bench: from process start to the main dialog shown (with its list filled where it\n"
                "has one) beside bare dialog exes from the same template 102; \"bare + work\" also sets both\n"
                "icons and fills the list from one snapshot; median of %d runs each, on %s\n",
                nRuns, SystemName().c_str());
    for (int run = -1; run < nRuns; ++run)
    {
        for (Program& program : programs)
        {
            std::string failure;
            const double ms = TimeToShown(program.exe, program.pszArguments, program.bNeedsEntries, failure);
            if (ms < 0)
            {
                std::printf("startup_bench: %s\n", failure.c_str());
                return 1;
            }
            // The first run of each fills the system's caches; it is not counted.
            if (run >= 0)
                program.ms.push_back(ms);
        }
    }

    std::printf("%-14s %10s %10s %10s\n", "", "median ms", "min ms", "max ms");
    for (const Program& program : programs)
        std::printf("%-14s %10.1f %10.1f %10.1f\n", program.pszName, Median(program.ms),
                    *std::min_element(program.ms.begin(), program.ms.end()),
                    *std::max_element(program.ms.begin(), program.ms.end()));
    const double kavosterMs = Median(programs[0].ms);
    const double ratio = kavosterMs / Median(programs[1].ms);
    std::printf("ratio Kavoster.exe / bare dialog with the same icons and list (the framework's own cost): %.3f;"
                " goal: at most %.2f -- %s\n",
                ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "NOT met");
    std::printf("ratio Kavoster.exe / bare dialog: %.3f (no goal)\n", kavosterMs / Median(programs[2].ms));
    std::printf("ratio Kavoster.exe / bare dialog with the common controls registered: %.3f (no goal)\n",
                kavosterMs / Median(programs[3].ms));
    std::printf("(a figure short of its goal is printed, not an error)\n");
    return 0;
}
