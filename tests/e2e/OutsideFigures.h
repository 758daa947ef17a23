// What another process holds, as seen from outside it: its open handles and
// its memory. On Windows the handles are GetProcessHandleCount's; under Wine
// that gives 0 for every process, so they are counted in the system's handle
// table (which Wine's server keeps). Memory is what the system reports; under
// Wine, for the process's Unix side.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

// The number of open handles of the process, which hProcess names with at
// least PROCESS_QUERY_INFORMATION; nullopt when the system does not tell.
std::optional<unsigned> HandleCountOf(HANDLE hProcess);

struct MemoryFigures
{
    uint64_t m_cbPrivate;    // private bytes: PrivateUsage, or under Wine the resident anonymous memory
    uint64_t m_cbWorkingSet; // resident bytes
    uint64_t m_cbVirtual;    // address space in use
};

// Nullopt when the system gives no figures for the process.
std::optional<MemoryFigures> MemoryOf(HANDLE hProcess);
