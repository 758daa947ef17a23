// Test helper: a process with known bytes at known addresses and, on request,
// one large block for the benchmark. TargetLayout.h says where they lie and
// how the helper is started and ended.
#include "ChildProcess.h"
#include "TargetLayout.h"
#include "win32/Handle.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace
{

// The pattern follows the absolute address, not the offset in the block, so a reader can check any
// byte knowing only where it came from.
void FillPattern(unsigned char* pBytes, uint32_t address, uint32_t cbBytes)
{
    for (uint32_t i = 0; i < cbBytes; ++i)
        pBytes[i] = TargetLayout::PatternByte(address + i);
}

// A read of our own memory takes the same road as a read from another
// process, so it tells whether a test's read will fail at `address`.
bool IsUnreadable(uint32_t address)
{
    unsigned char byte = 0;
    SIZE_T cbRead = 0;
    // One byte is enough, since access is granted by whole pages.
    return !ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<void*>(static_cast<uintptr_t>(address)), &byte, 1,
                              &cbRead);
}

// Commits pages without reserving them, so the range must already lie inside a reservation;
// otherwise the result is null. PlaceGuardedBlock makes that reservation first.
unsigned char* CommitAt(uint32_t address, uint32_t cbBytes, DWORD protection)
{
    return static_cast<unsigned char*>(
        VirtualAlloc(reinterpret_cast<void*>(static_cast<uintptr_t>(address)), cbBytes, MEM_COMMIT, protection));
}

bool PlacePatternBlock()
{
    using namespace TargetLayout;
    auto* pBlock =
        static_cast<unsigned char*>(VirtualAlloc(reinterpret_cast<void*>(static_cast<uintptr_t>(kPatternBase)),
                                                 kPatternSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    // Null, which comes back when the range is already taken, fails this comparison too.
    if (pBlock != reinterpret_cast<unsigned char*>(static_cast<uintptr_t>(kPatternBase)))
        return false;
    FillPattern(pBlock, kPatternBase, kPatternSize);
    // The first byte past the block is at 0x50000000 + 0x10000 = 0x50010000. If it could be read,
    // a test's read over the end would succeed instead of failing.
    return IsUnreadable(kPatternBase + kPatternSize);
}

bool PlaceNoAccessBlock()
{
    using namespace TargetLayout;
    void* pReserved = VirtualAlloc(reinterpret_cast<void*>(static_cast<uintptr_t>(kNoAccessBlockBase)), 0x10000,
                                   MEM_RESERVE, PAGE_NOACCESS);
    if (pReserved != reinterpret_cast<void*>(static_cast<uintptr_t>(kNoAccessBlockBase)))
        return false;
    unsigned char* pFirst = CommitAt(kNoAccessBlockBase, kPageSize, PAGE_READWRITE);
    unsigned char* pLast = CommitAt(kNoAccessPage + kPageSize, kPageSize, PAGE_READWRITE);
    if (pFirst == nullptr || pLast == nullptr || CommitAt(kNoAccessPage, kPageSize, PAGE_NOACCESS) == nullptr)
        return false;
    FillPattern(pFirst, kNoAccessBlockBase, kPageSize);
    FillPattern(pLast, kNoAccessPage + kPageSize, kPageSize);
    return true;
}

// The guard page gets its pattern before its guard, which the helper's own
// write would otherwise spend.
bool PlaceGuardBlock()
{
    using namespace TargetLayout;
    if (VirtualAlloc(reinterpret_cast<void*>(static_cast<uintptr_t>(kGuardBlockBase)), 0x10000, MEM_RESERVE,
                     PAGE_NOACCESS) != reinterpret_cast<void*>(static_cast<uintptr_t>(kGuardBlockBase)))
        return false;
    unsigned char* pBlock = CommitAt(kGuardBlockBase, kGuardBlockSize, PAGE_READWRITE);
    if (pBlock == nullptr)
        return false;
    FillPattern(pBlock, kGuardBlockBase, kGuardBlockSize);
    DWORD previous = 0;
    return VirtualProtect(pBlock + kPageSize, kPageSize, PAGE_READWRITE | PAGE_GUARD, &previous) != FALSE;
}

// Returns the address the system chose, or 0 on failure, which is never the address of a block.
uint32_t PlaceLargeBlock(uint32_t cbLarge)
{
    auto* pBlock =
        static_cast<unsigned char*>(VirtualAlloc(nullptr, cbLarge, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (pBlock == nullptr)
        return 0;
    const auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pBlock));
    FillPattern(pBlock, address, cbLarge);
    return address;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return TargetExitUsage;
    const std::string name = argv[1];
    const auto cbLarge = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));

    const MappingHandle mapping(OpenFileMappingA(FILE_MAP_WRITE, FALSE, name.c_str()));
    const EventHandle ready(OpenEventA(EVENT_MODIFY_STATE, FALSE, (name + kReadySuffix).c_str()));
    const EventHandle exitEvent(OpenEventA(SYNCHRONIZE, FALSE, (name + kExitSuffix).c_str()));
    if (!mapping || !ready || !exitEvent)
        return TargetExitChannel;
    const MappedView view(MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, sizeof(TargetReport)));
    if (!view)
        return TargetExitChannel;

    if (GetModuleHandleA(nullptr) != reinterpret_cast<HMODULE>(uintptr_t{TargetLayout::kImageBase}))
        return TargetExitImageBase;
    if (!PlacePatternBlock())
        return TargetExitPatternBlock;
    if (!PlaceNoAccessBlock())
        return TargetExitNoAccessBlock;
    if (!PlaceGuardBlock())
        return TargetExitGuardBlock;
    TargetReport report = {GetCurrentProcessId(), 0, 0};
    if (cbLarge != 0)
    {
        report.m_nLargeBase = PlaceLargeBlock(cbLarge);
        if (report.m_nLargeBase == 0)
            return TargetExitLargeBlock;
        report.m_nLargeSize = cbLarge;
    }

    *static_cast<TargetReport*>(view.get()) = report;
    SetEvent(ready.get());
    return WaitForSingleObject(exitEvent.get(), kTargetLifetimeMs) == WAIT_OBJECT_0 ? TargetExitDone
                                                                                    : TargetExitLifetime;
}
