// One snapshot of the running processes, walked entry by entry.
//
// To use: construct it (that takes the snapshot), call First and then Next
// with one entry record until they give false; the snapshot is closed when
// the object goes. Every entry is given, identifier 0 included: which of them
// the process list shows is its own rule (ProcessListRule.h).
#pragma once

#include "win32/Handle.h"

#include <windows.h>
#include <tlhelp32.h>

// What the process list reads of each entry depends on this record being the
// 32-bit ANSI one.
static_assert(sizeof(PROCESSENTRY32) == 296, "PROCESSENTRY32 must be the 32-bit ANSI record");

// The calls a snapshot is taken and walked with. The program always uses the
// system's. Tests hand in sequences of their own, to see that the list's fill
// takes the steps in the system's order on the record it prepared, and
// closes the snapshot it took.
struct SnapshotSteps
{
    HANDLE(WINAPI* pfnCreate)(DWORD dwFlags, DWORD dwProcessId);
    BOOL(WINAPI* pfnFirst)(HANDLE hSnapshot, PROCESSENTRY32* pEntry);
    BOOL(WINAPI* pfnNext)(HANDLE hSnapshot, PROCESSENTRY32* pEntry);
};

// CreateToolhelp32Snapshot, Process32First, Process32Next.
extern const SnapshotSteps kSystemSnapshotSteps;

class ProcessSnapshot
{
public:
    // Takes a snapshot of all processes. A snapshot that cannot be taken is
    // not an error here: First then finds nothing.
    explicit ProcessSnapshot(const SnapshotSteps& steps = kSystemSnapshotSteps);

    ProcessSnapshot(const ProcessSnapshot&) = delete;
    ProcessSnapshot& operator=(const ProcessSnapshot&) = delete;

    // True with the first (then the next) entry in `entry`; false once the
    // snapshot is exhausted, or when there is none.
    bool First(PROCESSENTRY32& entry);
    bool Next(PROCESSENTRY32& entry);

private:
    const SnapshotSteps& m_steps;
    SnapshotHandle m_hSnapshot;
};
