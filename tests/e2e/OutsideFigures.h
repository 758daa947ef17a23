// What another process holds, as seen from outside it: its open handles and
// its memory. Under Wine GetProcessHandleCount gives 0 for every process, so
// handles are counted in the system's handle table (which Wine's server
// keeps), and memory is what the system reports for the process's Unix side.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

// The number of open handles of process `processId`; nullopt when the
// system's handle table cannot be read.
std::optional<unsigned> HandleCountOf(DWORD processId);

struct MemoryFigures {
    uint64_t m_cbPrivate;     // private bytes: PrivateUsage, or under Wine the resident anonymous memory
    uint64_t m_cbWorkingSet;  // resident bytes
    uint64_t m_cbVirtual;     // address space in use
};

// Nullopt when the system gives no figures for the process.
std::optional<MemoryFigures> MemoryOf(HANDLE hProcess);
