#include "memory/ProcessSnapshot.h"

const SnapshotSteps kSystemSnapshotSteps = {&::CreateToolhelp32Snapshot, &::Process32First, &::Process32Next};

ProcessSnapshot::ProcessSnapshot(const SnapshotSteps& steps)
    : m_steps(steps), m_hSnapshot(steps.pfnCreate(TH32CS_SNAPPROCESS, 0))
{
}

bool ProcessSnapshot::First(PROCESSENTRY32& entry)
{
    return m_steps.pfnFirst(m_hSnapshot.get(), &entry) != FALSE;
}

bool ProcessSnapshot::Next(PROCESSENTRY32& entry)
{
    return m_steps.pfnNext(m_hSnapshot.get(), &entry) != FALSE;
}
