/*
 * Asks the system about a process through its handle and turns the answers into plain numbers.
 * HandleCountOf picks its path by platform: a direct call on Windows, a walk through the
 * system-wide handle table under Wine. MemoryOf joins the answers of two queries into one result.
 * A failed query gives nullopt, not a zero that could pass for a figure, and nothing is kept
 * between calls.
 */
#include "OutsideFigures.h"

#include "WineOrWindows.h"

#include <psapi.h>
#include <winternl.h>

#include <vector>

namespace
{

constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004);
constexpr ULONG kMaxTableBytes = 64u << 20;

// Under Wine: the entries of the system's handle table that the process owns.
std::optional<unsigned> HandlesInTheTable(DWORD processId)
{
    std::vector<unsigned char> table(1u << 16);
    for (;;)
    {
        ULONG cbNeeded = 0;
        const NTSTATUS status = NtQuerySystemInformation(static_cast<SYSTEM_INFORMATION_CLASS>(16), table.data(),
                                                         static_cast<ULONG>(table.size()), &cbNeeded);
        // The needed size isn't known beforehand, so the buffer doubles from 64 KiB until the
        // table fits. At 64 MiB a further mismatch falls through to the status check and gives
        // nullopt, which bounds the loop.
        if (status == kInfoLengthMismatch && table.size() < kMaxTableBytes)
        {
            table.resize(table.size() * 2);
            continue;
        }
        if (status != 0)
            return std::nullopt;
        break;
    }
    const auto* pInfo = reinterpret_cast<const SYSTEM_HANDLE_INFORMATION*>(table.data());
    unsigned count = 0;
    for (ULONG i = 0; i < pInfo->Count; ++i)
    {
        if (pInfo->Handle[i].OwnerPid == processId)
            ++count;
    }
    return count;
}

} // namespace

std::optional<unsigned> HandleCountOf(HANDLE hProcess)
{
    if (RunsOnWine())
        return HandlesInTheTable(GetProcessId(hProcess));
    DWORD dwCount = 0;
    if (!GetProcessHandleCount(hProcess, &dwCount))
        return std::nullopt;
    return static_cast<unsigned>(dwCount);
}

std::optional<MemoryFigures> MemoryOf(HANDLE hProcess)
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters)))
        return std::nullopt;
    // The counters above have no field for the address space in use, so it takes this second
    // query.
    VM_COUNTERS vm = {};
    if (NtQueryInformationProcess(hProcess, ProcessVmCounters, &vm, sizeof(vm), nullptr) != 0)
        return std::nullopt;
    // Wine reports no PrivateUsage; its PagefileUsage is the process's
    // resident anonymous memory, the nearest it has.
    const uint64_t cbPrivate = counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
    return MemoryFigures{cbPrivate, counters.WorkingSetSize, vm.VirtualSize};
}
