// How much the capture costs over its floor: one bare ReadProcessMemory of
// the same range into a buffer just taken from new[], as the capture must
// take one for every block. The difference is the privilege step and
// opening the process. The same read into a buffer that was allocated and
// touched beforehand shows how much of the floor is the fresh pages' first
// touch.
//
// Usage: capture_bench [MiB ...]   (default 1 64 256)
#include "BenchTiming.h"
#include "ProgramTexts.h"
#include "TargetLayout.h"
#include "TargetProcess.h"
#include "memory/Capture.h"
#include "platform/Handle.h"

#include <windows.h>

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
constexpr double kGoalRatio = 1.05;

// A few bytes spread over the block, enough to see that the right range came.
bool LooksRight(const unsigned char* pData, uint32_t base, uint32_t size)
{
    for (uint32_t offset = 0; offset < size; offset += size / 16 + 1)
    {
        if (pData[offset] != TargetLayout::PatternByte(base + offset))
            return false;
    }
    return pData[size - 1] == TargetLayout::PatternByte(base + size - 1);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<uint32_t> sizesMiB = SizesMiB(argc, argv);
    const uint32_t cbLargest = *std::max_element(sizesMiB.begin(), sizesMiB.end()) * kMiB;

    std::printf("capture_bench: CaptureMemory of a helper process's range beside its floor, one bare\n"
                "ReadProcessMemory of the same range into a buffer fresh from new[], as the capture\n"
                "takes one; first touch: the floor less the same read into a buffer touched\n"
                "beforehand, what the fresh pages cost; medians of the runs\n");
    TargetProcess target(cbLargest);
    if (!target.IsReady())
    {
        std::printf("the helper is not ready: %s\n", target.Failure().c_str());
        return 1;
    }
    const ProcessHandle process(OpenProcess(PROCESS_VM_READ, FALSE, target.Id()));
    std::unique_ptr<unsigned char[]> pTouched(new (std::nothrow) unsigned char[cbLargest]);
    if (!process || !pTouched)
    {
        std::printf("cannot open the helper or allocate the touched buffer's %u MiB\n", cbLargest / kMiB);
        return 1;
    }
    std::memset(pTouched.get(), 0, cbLargest);

    const std::string entry = target.EntryText();
    const std::string base = HexText(target.LargeBase());
    const LPCVOID pBase = reinterpret_cast<LPCVOID>(uintptr_t{target.LargeBase()});
    FloorTable table("capture", kGoalRatio);
    for (const uint32_t sizeMiB : sizesMiB)
    {
        const uint32_t cbSize = sizeMiB * kMiB;
        const auto capture = [&](double& ms) {
            RecordingStatus status;
            const Stopwatch clock;
            const CapturedBlock block = CaptureMemory(entry.c_str(), base.c_str(), HexText(cbSize).c_str(), status);
            ms = clock.Milliseconds();
            if (!block || block.m_nCount != cbSize || !LooksRight(block.m_pData.get(), target.LargeBase(), cbSize))
            {
                std::printf("%5u MiB: the capture failed: %s\n", sizeMiB, status.Last().c_str());
                return false;
            }
            return true;
        };
        const auto floor = [&](double& ms) {
            SIZE_T cbRead = 0;
            const Stopwatch clock;
            std::unique_ptr<unsigned char[]> pFresh(new (std::nothrow) unsigned char[cbSize]);
            const BOOL ok = pFresh && ReadProcessMemory(process.get(), pBase, pFresh.get(), cbSize, &cbRead);
            ms = clock.Milliseconds();
            if (!ok || cbRead != cbSize)
            {
                std::printf("%5u MiB: the bare read failed, error %lu\n", sizeMiB, GetLastError());
                return false;
            }
            return true;
        };
        const auto touched = [&](double& ms) {
            SIZE_T cbRead = 0;
            const Stopwatch clock;
            const BOOL ok = ReadProcessMemory(process.get(), pBase, pTouched.get(), cbSize, &cbRead);
            ms = clock.Milliseconds();
            if (!ok || cbRead != cbSize)
            {
                std::printf("%5u MiB: the read into the touched buffer failed, error %lu\n", sizeMiB, GetLastError());
                return false;
            }
            return true;
        };
        if (!table.Row(sizeMiB, capture, floor, touched))
            return 1;
    }
    table.PrintGoal();
    return 0;
}
