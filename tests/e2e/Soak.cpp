// Soak run: one Kavoster.exe, thousands of commands in a row (dumps that
// succeed and that fail, hex views opened, paged and closed, map viewer
// launches, about boxes), and what the program holds measured from outside
// before and after. Handles must not grow at all; memory may move by noise.
//
// Usage: e2e_soak [COMMANDS] [--check]
//   COMMANDS  how many commands to run after the warm-up (default 3000)
//   --check   exit 1 when the handle count grew or a command went wrong,
//             as the short form under ctest does; memory is only printed
#include "DirectRead.h"
#include "EventHandle.h"
#include "KavosterProcess.h"
#include "MapViewerRecord.h"
#include "OutsideFigures.h"
#include "ProgramTexts.h"
#include "TargetLayout.h"
#include "TargetProcess.h"
#include "TestFiles.h"
#include "UserInput.h"
#include "ui/resource.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

using namespace TargetLayout;

constexpr unsigned kDefaultCommands = 3000;
constexpr unsigned kWarmUpRounds = 2;
constexpr unsigned kCheckpointCommands = 1000;

class Soak
{
public:
    Soak(const TargetProcess& target, const TempFolder& folder, KavosterProcess& kavoster)
        : m_target(target), m_folder(folder), m_kavoster(kavoster)
    {
    }

    // One command of the mix, chosen by its number; false, with the reason
    // printed, when it did not end as it must.
    bool Run(unsigned nCommand)
    {
        switch (nCommand % kMixLength)
        {
        case 0: return Dump(HexText(kPatternBase), "0x00010000", m_folder.File("soak.bin"), kDumpDone);
        case 1: return Dump("0x5000F800", "0x00001000", m_folder.File("soak.bin"), m_strPartlyUnreadable);
        case 2: return HexView();
        case 3: return Dump(HexText(kPatternBase), "0x00001000", m_folder.File("missing\\soak.bin"), kWriteFailed);
        case 4: return MapViewer();
        case 5: return Dump(HexText(kPatternBase), "0xFFFFFFFF", m_folder.File("soak.bin"), kOutOfMemory);
        case 6: return AboutBox();
        case 7:
            return Dump(HexText(kNoAccessBlockBase), HexText(kNoAccessBlockSize), m_folder.File("soak.bin"),
                        m_strAcrossNoAccess);
        case 8: return Dump(HexText(kPatternBase), "0x0", m_folder.File("soak.bin"), kWriteFailed);
        default: return RefusedBase();
        }
    }

    // Must equal the number of branches in Run's switch: the default branch stands for remainder
    // 9, and a longer mix would send further numbers there too.
    static constexpr unsigned kMixLength = 10;

private:
    // Returns false so that a check can be written as "condition || Fail(...)": the message is
    // built and printed only when the condition does not hold.
    bool Fail(const std::string& what) const
    {
        std::printf("soak: %s\n", what.c_str());
        return false;
    }

    bool SetRange(const std::string& base, const std::string& size) const
    {
        m_kavoster.SetText(IDC_BASE, base);
        m_kavoster.SetText(IDC_SIZE, size);
        return true;
    }

    bool Dump(const std::string& base, const std::string& size, const std::string& file, const std::string& status)
    {
        SetRange(base, size);
        m_kavoster.SetText(IDC_FILENAME, file);
        // A click that does not return is reported apart from a wrong status, because the status
        // text would then say nothing about this command.
        if (!m_kavoster.Click(IDC_DUMP))
            return Fail("Dump to " + base + " " + size + " did not return");
        const std::string shown = m_kavoster.Text(IDC_STATUS);
        return shown == status || Fail("Dump to " + base + " " + size + " " + file + ": \"" + shown + "\"");
    }

    // Opens the view on 0x2000 bytes, pages it, and closes it again before judging the page, so
    // that a wrong page does not leave a dialog open for the commands that follow.
    bool HexView()
    {
        SetRange(HexText(kPatternBase), "0x00002000");
        m_kavoster.PostClick(IDC_HEXVIEW);
        const HWND hView = m_kavoster.WaitForOwnedDialog(IDC_HEXTEXT);
        if (hView == nullptr)
            return Fail("no hex view; status \"" + m_kavoster.Text(IDC_STATUS) + "\"");
        const HWND hSpin = GetDlgItem(hView, IDC_SPIN);
        // The wheel goes two notches down and one up, and the two arrow clicks cancel out. One
        // step down remains, so the first line must begin with offset 00000010.
        TurnWheel(hView, -120);
        TurnWheel(hView, -120);
        ClickSpinArrow(hSpin, SpinArrow::Lower);
        TurnWheel(hView, 120);
        ClickSpinArrow(hSpin, SpinArrow::Upper);
        // The page is read while the view still exists; once the key has closed it there is no
        // text to fetch.
        const std::string page = ItemText(hView, IDC_HEXTEXT);
        // The counter moves only here, so it counts hex views, not commands: the first view closes
        // with Escape, the second with Return, and so on in turn.
        PostKey(hView, m_nCommandsRun++ % 2 == 0 ? VK_ESCAPE : VK_RETURN);
        if (!m_kavoster.WaitUntilClosed(hView))
            return Fail("the hex view did not close");
        return page.rfind("00000010:", 0) == 0 || Fail("the hex view paged to \"" + page.substr(0, 9) + "\"");
    }

    bool MapViewer()
    {
        const std::string record = m_folder.File("vmmap-record.txt");
        // The expected text is the same for each launch, so a record left by an earlier one would
        // pass for this one's.
        DeleteFileA(record.c_str());
        if (!m_kavoster.Click(IDC_VMMAP))
            return Fail("VmMap did not return");
        const std::optional<std::string> recorded = WaitForRecord(record);
        // For a target with process number 1234 the record must read "14 VMMap.exe" 1234, quotes
        // included.
        const std::string expected = "\"14 VMMap.exe\" " + std::to_string(m_target.Id());
        // Each viewer has ended, or is ended, before the next starts.
        m_kavoster.EndChildren();
        // An empty optional is unequal to any string, so a record that never came fails here too
        // and is printed as "nothing".
        return recorded == expected || Fail("the viewer recorded \"" + recorded.value_or("nothing") + "\"; status \"" +
                                            m_kavoster.Text(IDC_STATUS) + "\"");
    }

    bool AboutBox()
    {
        // Posted, so this call returns at once and the wait below can look for the dialog.
        PostMessageA(m_kavoster.Main(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
        const HWND hAbout = m_kavoster.WaitForOwnedDialog(IDC_VERSION);
        if (hAbout == nullptr)
            return Fail("no about box");
        const std::string label = ItemText(hAbout, IDC_VERSION);
        PostClick(hAbout, IDOK);
        if (!m_kavoster.WaitUntilClosed(hAbout))
            return Fail("the about box did not close");
        return label == kVersionLabel || Fail("the about box shows \"" + label + "\"");
    }

    bool RefusedBase()
    {
        // A marker stands in the status field first. If it is still there after the click, the
        // refused base produced no status at all; an empty or older text could not show that.
        m_kavoster.SetText(IDC_STATUS, "before the refused base");
        // The capital X is what makes the base unacceptable; the address and the size are
        // otherwise well formed.
        SetRange("0X50000000", "0x00001000");
        if (!m_kavoster.Click(IDC_HEXVIEW))
            return Fail("HexView with a refused base did not return");
        const std::string shown = m_kavoster.Text(IDC_STATUS);
        return shown == "before the refused base" || Fail("HexView with a refused base: \"" + shown + "\"");
    }

    const TargetProcess& m_target;
    const TempFolder& m_folder;
    KavosterProcess& m_kavoster;
    unsigned m_nCommandsRun = 0;
    const std::string m_strPartlyUnreadable =
        ReadErrorStatus(ReadDirectly(m_target.Id(), 0x5000F800, 0x1000).m_dwError);
    // Wine reads through the no-access page, Windows does not: the status is
    // what the system's own read of the range gives.
    const std::string m_strAcrossNoAccess =
        DumpStatusOf(ReadDirectly(m_target.Id(), kNoAccessBlockBase, kNoAccessBlockSize));
};

struct Figures
{
    unsigned m_nHandles;
    MemoryFigures m_memory;
};

// Gives both figures or none, so a comparison of two results never mixes a measured value with a
// missing one.
std::optional<Figures> Measure(const KavosterProcess& kavoster)
{
    const std::optional<unsigned> handles = HandleCountOf(kavoster.Handle());
    const std::optional<MemoryFigures> memory = MemoryOf(kavoster.Handle());
    if (!handles || !memory)
        return std::nullopt;
    return Figures{*handles, *memory};
}

// The count must see a handle that is opened and closed, or it proves nothing.
bool HandleCountWorks()
{
    // The event stays open until the function returns, so the second count must be exactly one
    // higher, say 60 and then 61. A counter stuck at 0 fails, and so does a missing count, which
    // is printed as -1.
    const std::optional<unsigned> before = HandleCountOf(GetCurrentProcess());
    const EventHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    const std::optional<unsigned> during = HandleCountOf(GetCurrentProcess());
    if (!before || !during || *during != *before + 1)
    {
        std::printf("soak: the handle count does not see an event opened (%d, then %d)\n",
                    before ? static_cast<int>(*before) : -1, during ? static_cast<int>(*during) : -1);
        return false;
    }
    return true;
}

double KiB(uint64_t cbBytes)
{
    return static_cast<double>(cbBytes) / 1024.0;
}

void PrintFigures(const char* pszWhen, const Figures& figures)
{
    std::printf("%-8s handles %5u   private %9.0f KiB   working set %9.0f KiB   virtual %9.0f KiB\n", pszWhen,
                figures.m_nHandles, KiB(figures.m_memory.m_cbPrivate), KiB(figures.m_memory.m_cbWorkingSet),
                KiB(figures.m_memory.m_cbVirtual));
}

// Converted before subtracting, because the unsigned difference would wrap when memory shrank:
// from 2048 to 1024 bytes gives -1.0.
double GrowthKiB(uint64_t before, uint64_t after)
{
    return (static_cast<double>(after) - static_cast<double>(before)) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    unsigned nCommands = kDefaultCommands;
    bool bCheck = false;
    // The arguments may come in any order, and the last number wins. Text that is not a number
    // reads as 0, which leaves only the warm-up and the two measurements.
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--check") == 0)
            bCheck = true;
        else
            nCommands = static_cast<unsigned>(std::strtoul(argv[i], nullptr, 10));
    }
    // Without buffering each line appears as it is printed, even when the output goes to a file or
    // the run is cut short.
    std::setvbuf(stdout, nullptr, _IONBF, 0);

    if (!HandleCountWorks())
        return 1;
    const TargetProcess target;
    if (!target.IsReady())
    {
        std::printf("soak: %s\n", target.Failure().c_str());
        return 1;
    }
    const TempFolder folder;
    if (!folder.IsReady() || !PlaceMapViewer(folder.Path()))
    {
        std::printf("soak: cannot prepare the folder, error %lu\n", GetLastError());
        return 1;
    }
    KavosterProcess kavoster({.currentFolder = folder.Path(),
                              .mapViewerRecord = folder.File("vmmap-record.txt"),
                              .mapViewerFolder = folder.Path()});
    if (!kavoster.IsReady() || !kavoster.SelectEntry(target.EntryText()))
    {
        std::printf("soak: %s\n", kavoster.IsReady() ? "no entry for the target" : kavoster.Failure().c_str());
        return 1;
    }

    Soak soak(target, folder, kavoster);
    // Failures in the warm-up count as well, so with --check a command that goes wrong there fails
    // the run.
    unsigned nFailures = 0;
    // Every kind of command once or twice first: what the program sets up for
    // good on its first use (the privilege, the common controls, the heap's
    // own blocks) is not growth.
    for (unsigned i = 0; i < kWarmUpRounds * Soak::kMixLength; ++i)
        nFailures += soak.Run(i) ? 0 : 1;
    // The baseline must be taken after the warm-up and before the first counted command, or
    // first-use handles would look like growth.
    const std::optional<Figures> before = Measure(kavoster);
    if (!before)
    {
        std::printf("soak: no figures for Kavoster (process %lu)\n", kavoster.Id());
        return 1;
    }

    std::printf("soak: one Kavoster.exe, %u commands after %u of warm-up; its handles and memory, read from\n"
                "outside before, every %u commands and after; handles: goal no growth (judged with --check, as\n"
                "under make test); memory: no goal, it moves by noise\n",
                nCommands, kWarmUpRounds * Soak::kMixLength, kCheckpointCommands);
    PrintFigures("before", *before);
    const DWORD start = GetTickCount();
    unsigned nRun = 0;
    // Stops early when Kavoster has ended; nRun then stays below nCommands, which --check takes as
    // a failure. The numbering starts again at 0, so 3000 commands are 300 full rounds of the mix.
    while (nRun < nCommands && kavoster.IsRunning())
    {
        nFailures += soak.Run(nRun) ? 0 : 1;
        // Growth that goes on shows as a trend over the run, not only at its end.
        if (++nRun % kCheckpointCommands == 0 && nRun < nCommands)
        {
            // With 3000 commands this prints at 1000 and 2000; the last figures are left to
            // "after". A checkpoint without figures is skipped and does not end the run.
            if (const std::optional<Figures> now = Measure(kavoster))
                PrintFigures(std::to_string(nRun).c_str(), *now);
        }
    }
    // The unsigned difference stays right even when the tick count wraps to 0 during the run.
    const double seconds = (GetTickCount() - start) / 1000.0;
    const std::optional<Figures> after = Measure(kavoster);
    if (!after)
    {
        std::printf("soak: Kavoster gives no figures after %u commands; running: %d\n", nRun, kavoster.IsRunning());
        return 1;
    }

    std::printf("soak: %u commands (after %u of warm-up) in %.1f s, %u went wrong\n", nRun,
                kWarmUpRounds * Soak::kMixLength, seconds, nFailures);
    PrintFigures("after", *after);
    // Fewer handles than before also meet the goal; only a rise breaks it.
    const bool bHandlesKept = after->m_nHandles <= before->m_nHandles;
    std::printf("growth   handles %+5d   private %+9.0f KiB   working set %+9.0f KiB   virtual %+9.0f KiB"
                " -- handles %s\n",
                static_cast<int>(after->m_nHandles) - static_cast<int>(before->m_nHandles),
                GrowthKiB(before->m_memory.m_cbPrivate, after->m_memory.m_cbPrivate),
                GrowthKiB(before->m_memory.m_cbWorkingSet, after->m_memory.m_cbWorkingSet),
                GrowthKiB(before->m_memory.m_cbVirtual, after->m_memory.m_cbVirtual), bHandlesKept ? "met" : "NOT met");

    // Only now is Kavoster told to end, since the figures above need it running.
    kavoster.PostClick(IDCANCEL);
    const bool bEnded = kavoster.WaitForExit();
    if (!bEnded)
        std::printf("soak: Kavoster did not end on Cancel\n");
    // Without --check the run only reports: wrong commands and grown handles still give 0, while
    // the early exits above give 1 either way.
    if (!bCheck)
        return 0;
    if (!bHandlesKept)
        std::printf("soak: FAILED, Kavoster's handles grew from %u to %u\n", before->m_nHandles, after->m_nHandles);
    return bHandlesKept && nFailures == 0 && nRun == nCommands && bEnded ? 0 : 1;
}
