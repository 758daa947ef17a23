#include "memory/GuardPage.h"

#include "win32/Handle.h"

#include <windows.h>

bool RangeHoldsGuardPage(DWORD dwProcessId, uint32_t nBase, uint32_t nSize)
{
    // Addresses as 64-bit numbers, so that neither the range's end nor a
    // region's end at the top of the address space wraps to 0.
    const uint64_t nEnd = uint64_t{nBase} + nSize;
    if (nSize == 0 || nEnd > (uint64_t{1} << 32))
        return false;

    const ProcessHandle query(::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, dwProcessId));
    if (!query)
        return false;

    // A query fails past the user address space, where a read on 32-bit Windows
    // fails untouched; a 32-bit program's read on 64-bit Windows is bounded by
    // the 64-bit limit instead and copies up to the guard page, so one found is
    // final. Each query moves past a whole region, a page at least: a million
    // queries at worst.
    uint64_t nAddress = nBase;
    while (nAddress < nEnd)
    {
        MEMORY_BASIC_INFORMATION region;
        if (::VirtualQueryEx(query.get(), reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(nAddress)), &region,
                             sizeof(region)) != sizeof(region))
            return false;
        // Only a committed region carries a protection of its own: a reserved
        // one shows 0, a free one PAGE_NOACCESS.
        if (region.State == MEM_COMMIT && (region.Protect & PAGE_GUARD) != 0)
            return true;
        const uint64_t nRegionEnd = uint64_t{reinterpret_cast<uintptr_t>(region.BaseAddress)} + region.RegionSize;
        if (nRegionEnd <= nAddress)
            return false;
        nAddress = nRegionEnd;
    }
    return false;
}
