#include "memory/ProcessSnapshot.h"

const SnapshotSteps kSystemSnapshotSteps = {&::CreateToolhelp32Snapshot, &::Process32First, &::Process32Next};

ProcessSnapshot::ProcessSnapshot(const SnapshotSteps& steps)
    : m_steps(steps), m_hSnapshot(steps.pfnCreate(TH32CS_SNAPPROCESS, 0))
{
}

bool ProcessSnapshot::First(PROCESSENTRY32& entry)
{
    return SkipIdle(m_steps.pfnFirst(m_hSnapshot.get(), &entry), entry);
}

bool ProcessSnapshot::Next(PROCESSENTRY32& entry)
{
    return SkipIdle(m_steps.pfnNext(m_hSnapshot.get(), &entry), entry);
}

// Identifier 0 is the system's idle pseudo-process, which no command can
// open; wherever it stands, and however many there are, it is stepped over.
bool ProcessSnapshot::SkipIdle(BOOL bFound, PROCESSENTRY32& entry)
{
    while (bFound && entry.th32ProcessID == 0)
        bFound = m_steps.pfnNext(m_hSnapshot.get(), &entry);
    return bFound != FALSE;
}
