// How much the capture costs over its floors. The first: one bare
// ReadProcessMemory of the same range into a buffer just taken from new[],
// as the capture must take one for every block. The second, which the goal
// is judged against: the steps that the capture takes besides, taken bare
// on top of that read (the debug privilege turned on, the process opened for
// the capture's rights, a second handle that queries the range's regions for
// a guard page). The same read into a buffer that was allocated and touched
// beforehand shows how much of the first floor is the fresh pages' first
// touch.
//
// Usage: capture_bench [MiB ...]   (default 1 64 256)
#include "BenchTiming.h"
#include "ProgramTexts.h"
#include "TargetLayout.h"
#include "TargetProcess.h"
#include "memory/Capture.h"
#include "win32/Handle.h"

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
constexpr double kGoalRatio = 1.03;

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

// The capture's steps done bare, each as the system takes it and no more:
// the debug privilege, the process opened with the capture's rights, the
// buffer, the range's regions queried through a handle of their own, the
// read. Handles are closed within the time, as the capture closes its own;
// the buffer is handed back, as the capture hands back its block.
bool BareCaptureSteps(DWORD processId, uint32_t base, uint32_t size, std::unique_ptr<unsigned char[]>& pData)
{
    HANDLE hToken = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &hToken))
    {
        const TokenHandle token(hToken);
        TOKEN_PRIVILEGES privileges = {};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        LookupPrivilegeValueA(nullptr, "SeDebugPrivilege", &privileges.Privileges[0].Luid);
        AdjustTokenPrivileges(token.get(), FALSE, &privileges, sizeof privileges, nullptr, nullptr);
    }
    const ProcessHandle process(
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
    pData.reset(new (std::nothrow) unsigned char[size]);
    if (!process || !pData)
        return false;
    {
        const ProcessHandle query(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId));
        if (!query)
            return false;
        for (uint64_t address = base; address < uint64_t{base} + size;)
        {
            MEMORY_BASIC_INFORMATION region;
            if (VirtualQueryEx(query.get(), reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(address)), &region,
                               sizeof region) != sizeof region ||
                (region.State == MEM_COMMIT && (region.Protect & PAGE_GUARD) != 0))
                return false;
            address = uint64_t{reinterpret_cast<uintptr_t>(region.BaseAddress)} + region.RegionSize;
        }
    }
    SIZE_T cbRead = 0;
    return ReadProcessMemory(process.get(), reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(base)), pData.get(), size,
                             &cbRead) &&
           cbRead == size;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<uint32_t> sizesMiB = SizesMiB(argc, argv);
    const uint32_t cbLargest = *std::max_element(sizesMiB.begin(), sizesMiB.end()) * kMiB;

    std::printf("capture_bench: CaptureMemory of a helper process's range beside its floors on %s. Floor: one\n"
                "bare ReadProcessMemory of the same range into a buffer fresh from new[], as the capture\n"
                "takes one. Steps floor: that read and the capture's other steps, bare (the debug privilege,\n"
                "the process opened, a second handle that queries the range's regions). First touch: the\n"
                "floor less the same read into a buffer touched beforehand, what the fresh pages cost.\n"
                "Medians of the runs\n",
                SystemName().c_str());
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
    FloorTable table("capture", kGoalRatio, FloorTable::kWithSteps);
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
        const auto steps = [&](double& ms) {
            std::unique_ptr<unsigned char[]> pData;
            const Stopwatch clock;
            const bool bRead = BareCaptureSteps(target.Id(), target.LargeBase(), cbSize, pData);
            ms = clock.Milliseconds();
            if (!bRead || !LooksRight(pData.get(), target.LargeBase(), cbSize))
            {
                std::printf("%5u MiB: the bare steps failed, error %lu\n", sizeMiB, GetLastError());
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
        if (!table.Row(sizeMiB, capture, floor, touched, steps))
            return 1;
    }
    table.PrintGoal();
    return 0;
}
