#include "ProcessUsage.h"

#include <windows.h>

unsigned CountOpenHandles()
{
    // Far above what a test process holds; a leak of a few hundred still shows.
    constexpr ULONG_PTR kLastValue = 0x10000;
    unsigned count = 0;
    // That makes 0x10000 / 4 = 16384 probes.
    for (ULONG_PTR value = 4; value <= kLastValue; value += 4)
    {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags))
            ++count;
    }
    return count;
}

uint64_t CommittedPrivateBytes()
{
    uint64_t cbCommitted = 0;
    const char* pAddress = nullptr;
    MEMORY_BASIC_INFORMATION info = {};
    while (VirtualQuery(pAddress, &info, sizeof(info)) == sizeof(info) && info.RegionSize != 0)
    {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE)
            cbCommitted += info.RegionSize;
        const char* pNext = static_cast<const char*>(info.BaseAddress) + info.RegionSize;
        // Past the last region the sum could wrap to a low address, and the walk would never end.
        if (pNext <= pAddress)
            break;
        pAddress = pNext;
    }
    return cbCommitted;
}

size_t CountHeapBlocks()
{
    HANDLE heaps[64];
    const DWORD nHeaps = GetProcessHeaps(64, heaps);
    size_t nBlocks = 0;
    for (DWORD i = 0; i < nHeaps && i < 64; ++i)
    {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heaps[i], &entry))
        {
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0)
                ++nBlocks;
        }
        HeapUnlock(heaps[i]);
    }
    return nBlocks;
}
