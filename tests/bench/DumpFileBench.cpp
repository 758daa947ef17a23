// How much "Dump to" costs over its floor, end to end as the command runs
// it: CaptureMemory of a helper process's range, then CopyMemoryToFile of
// the block into a new file. The floor, in the same run on the same range
// and file: one bare ReadProcessMemory into a buffer just taken from new[],
// as the capture must take one, then one mapped view of the file of the same
// size and one copy into it. The same work into a buffer allocated and
// touched beforehand shows how much of the floor is the fresh pages' first
// touch. Then how much memory a dump takes at its peak, and the largest
// range that dumps at all in this process.
//
// Linked like Kavoster.exe (large-address-aware), so that the largest range
// is the program's own, bar what the program's windows take.
//
// Usage: dumpfile_bench [MiB ...]   (default 1 64 256)
#include "BenchTiming.h"
#include "ProgramTexts.h"
#include "TargetProcess.h"
#include "TestFiles.h"
#include "memory/Capture.h"
#include "memory/DumpFile.h"
#include "win32/Handle.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{

constexpr uint32_t kMiB = 1u << 20;
constexpr double kGoalRatio = 1.1;

double MiB(uint64_t cbBytes)
{
    return static_cast<double>(cbBytes) / kMiB;
}

// What DumpToFile does between the click and the status line.
bool Dump(const TargetProcess& target, uint32_t cbSize, const std::string& path, std::string& status)
{
    RecordingStatus last;
    const CapturedBlock block =
        CaptureMemory(target.EntryText().c_str(), HexText(target.LargeBase()).c_str(), HexText(cbSize).c_str(), last);
    const bool bWritten = block && CopyMemoryToFile(block.m_pData.get(), block.m_nCount, path.c_str()) == 1;
    status = block && !bWritten ? kWriteFailed : last.Last();
    return bWritten;
}

// The least the same work can cost: one read into a ready buffer, one view,
// one copy.
bool Floor(HANDLE hProcess, uint32_t base, unsigned char* pBuffer, uint32_t cbSize, const std::string& path)
{
    SIZE_T cbRead = 0;
    if (!ReadProcessMemory(hProcess, reinterpret_cast<LPCVOID>(uintptr_t{base}), pBuffer, cbSize, &cbRead))
        return false;
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    const MappingHandle mapping(file ? CreateFileMappingA(file.get(), nullptr, PAGE_READWRITE, 0, cbSize, nullptr)
                                     : nullptr);
    const MappedView view(mapping ? MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, cbSize) : nullptr);
    if (!view)
        return false;
    std::memcpy(view.get(), pBuffer, cbSize);
    return true;
}

PROCESS_MEMORY_COUNTERS MemoryCounters()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters;
}

// Peak figures are kept for the process's life, so this runs first, before
// anything else takes memory.
bool ReportPeakMemory(const TempFolder& folder, uint32_t sizeMiB)
{
    const uint32_t cbSize = sizeMiB * kMiB;
    TargetProcess target(cbSize);
    if (!target.IsReady())
    {
        std::printf("the helper is not ready: %s\n", target.Failure().c_str());
        return false;
    }
    const PROCESS_MEMORY_COUNTERS before = MemoryCounters();
    std::string status;
    if (!Dump(target, cbSize, folder.File("peak.bin"), status))
    {
        std::printf("peak: the %u MiB dump failed: %s\n", sizeMiB, status.c_str());
        return false;
    }
    const PROCESS_MEMORY_COUNTERS after = MemoryCounters();
    std::printf("peak memory of one %u MiB dump, above what the process held before it (no goal):\n"
                "  PeakPagefileUsage  +%7.1f MiB (%.2f x the range)\n"
                "  PeakWorkingSetSize +%7.1f MiB (%.2f x the range)\n",
                sizeMiB, MiB(after.PeakPagefileUsage - before.PagefileUsage),
                MiB(after.PeakPagefileUsage - before.PagefileUsage) / sizeMiB,
                MiB(after.PeakWorkingSetSize - before.WorkingSetSize),
                MiB(after.PeakWorkingSetSize - before.WorkingSetSize) / sizeMiB);
    if (after.PeakPagefileUsage - before.PagefileUsage < cbSize / 100)
        std::printf("  (the pagefile figure does not count the buffer: Wine keeps no such count)\n");
    DeleteFileA(folder.File("peak.bin").c_str());
    return true;
}

bool ReportTimes(const TempFolder& folder, const std::vector<uint32_t>& sizesMiB)
{
    const uint32_t cbLargest = *std::max_element(sizesMiB.begin(), sizesMiB.end()) * kMiB;
    TargetProcess target(cbLargest);
    if (!target.IsReady())
    {
        std::printf("the helper is not ready: %s\n", target.Failure().c_str());
        return false;
    }
    const ProcessHandle process(OpenProcess(PROCESS_VM_READ, FALSE, target.Id()));
    std::unique_ptr<unsigned char[]> pTouched(new (std::nothrow) unsigned char[cbLargest]);
    if (!process || !pTouched)
    {
        std::printf("cannot open the helper or allocate the touched buffer's %u MiB\n", cbLargest / kMiB);
        return false;
    }
    std::memset(pTouched.get(), 0, cbLargest);

    const std::string dumpPath = folder.File("dump.bin");
    const std::string floorPath = folder.File("floor.bin");
    FloorTable table("dump", kGoalRatio);
    for (const uint32_t sizeMiB : sizesMiB)
    {
        const uint32_t cbSize = sizeMiB * kMiB;
        const auto dump = [&](double& ms) {
            DeleteFileA(dumpPath.c_str());
            std::string status;
            const Stopwatch clock;
            const bool bDumped = Dump(target, cbSize, dumpPath, status);
            ms = clock.Milliseconds();
            const std::optional<Bytes> written = bDumped ? ReadWholeFile(dumpPath) : std::nullopt;
            if (!written || written->size() != cbSize)
            {
                std::printf("%5u MiB: the dump failed: %s\n", sizeMiB, status.c_str());
                return false;
            }
            return true;
        };
        const auto floor = [&](double& ms) {
            DeleteFileA(floorPath.c_str());
            const Stopwatch clock;
            std::unique_ptr<unsigned char[]> pFresh(new (std::nothrow) unsigned char[cbSize]);
            const bool bFloor = pFresh && Floor(process.get(), target.LargeBase(), pFresh.get(), cbSize, floorPath);
            pFresh.reset();
            ms = clock.Milliseconds();
            if (!bFloor)
            {
                std::printf("%5u MiB: the floor failed, error %lu\n", sizeMiB, GetLastError());
                return false;
            }
            return true;
        };
        const auto touched = [&](double& ms) {
            DeleteFileA(floorPath.c_str());
            const Stopwatch clock;
            const bool bTouched = Floor(process.get(), target.LargeBase(), pTouched.get(), cbSize, floorPath);
            ms = clock.Milliseconds();
            if (!bTouched)
            {
                std::printf("%5u MiB: the floor into the touched buffer failed, error %lu\n", sizeMiB, GetLastError());
                return false;
            }
            return true;
        };
        if (!table.Row(sizeMiB, dump, floor, touched))
            return false;
    }
    DeleteFileA(dumpPath.c_str());
    DeleteFileA(floorPath.c_str());
    table.PrintGoal();
    return true;
}

// The block and the view each need that much address space of their own.
void ReportLargestRange(const TempFolder& folder)
{
    constexpr uint32_t kStepMiB = 32;
    uint32_t cbHelper = 0;
    std::unique_ptr<TargetProcess> target;
    for (const uint32_t tryMiB : {2560u, 2048u, 1536u, 1024u})
    {
        target = std::make_unique<TargetProcess>(tryMiB * kMiB);
        if (target->IsReady())
        {
            cbHelper = tryMiB * kMiB;
            break;
        }
    }
    if (cbHelper == 0)
    {
        std::printf("largest range: no helper with a large enough block: %s\n", target->Failure().c_str());
        return;
    }
    std::printf("largest range that dumps in this process, bisected in steps of %u MiB:\n", kStepMiB);
    const std::string path = folder.File("largest.bin");
    uint32_t okMiB = 0;
    uint32_t failMiB = cbHelper / kMiB + kStepMiB;
    std::string failStatus = "(not reached: the helper's block ends there)";
    // Bisection in steps of kStepMiB: whether a range dumps depends on the
    // address space free at that moment, which shrinks with each size tried
    // only as far as fragments stay behind.
    while (failMiB - okMiB > kStepMiB)
    {
        const uint32_t tryMiB = (okMiB + failMiB) / 2 / kStepMiB * kStepMiB;
        std::string status;
        const bool bDumped = Dump(*target, tryMiB * kMiB, path, status);
        DeleteFileA(path.c_str());
        std::printf("  %5u MiB: %s\n", tryMiB, bDumped ? "dumped" : status.c_str());
        if (bDumped)
        {
            okMiB = tryMiB;
        }
        else
        {
            failMiB = tryMiB;
            failStatus = status;
        }
    }
    std::printf("largest range that dumps in this process: %u MiB (in steps of %u MiB); %u MiB: %s\n"
                "  (the dump's own code in this bench, no goal; Kavoster.exe's windows and DLLs take\n"
                "  address space of their own: large_range_bench tries the built program)\n",
                okMiB, kStepMiB, failMiB, failStatus.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<uint32_t> sizesMiB = SizesMiB(argc, argv);

    const TempFolder folder;
    if (!folder.IsReady())
    {
        std::printf("cannot make a folder for the files\n");
        return 1;
    }
    std::printf("dumpfile_bench: \"Dump to\" (CaptureMemory + CopyMemoryToFile) of a helper process's\n"
                "range beside its floor, one bare ReadProcessMemory into a buffer fresh from new[], as\n"
                "the capture takes one, plus one mapped view of a file in the same folder and one copy;\n"
                "first touch: the floor less the same work into a buffer touched beforehand, what the\n"
                "fresh pages cost; medians of the runs\n");
    if (!ReportPeakMemory(folder, *std::max_element(sizesMiB.begin(), sizesMiB.end())))
        return 1;
    if (!ReportTimes(folder, sizesMiB))
        return 1;
    ReportLargestRange(folder);
    return 0;
}
