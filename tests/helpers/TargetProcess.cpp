#include "TargetProcess.h"

#include "ChildProcess.h"
#include "FieldTexts.h"
#include "HelperPath.h"
#include "TargetChannel.h"
#include "TargetLayout.h"
#include "Waits.h"

#include <cstdio>

namespace
{

// The process id keeps test programs running side by side apart, the counter the targets of one
// program: the second target of process 1234 gets "KavosterTarget-1234-1".
std::string ChannelName()
{
    static unsigned s_nextTarget = 0;
    char szName[64];
    std::snprintf(szName, sizeof(szName), "KavosterTarget-%lu-%u", GetCurrentProcessId(), s_nextTarget++);
    return szName;
}

std::string ExitText(DWORD exitCode)
{
    switch (exitCode)
    {
    case TargetExitUsage: return "bad command line";
    case TargetExitChannel: return "could not open the mapping or events";
    case TargetExitPatternBlock: return "could not place the pattern block with unreadable space after it";
    case TargetExitNoAccessBlock: return "could not place the no-access block";
    case TargetExitGuardBlock: return "could not place the block with the guard page";
    case TargetExitLargeBlock: return "could not allocate the large block";
    case TargetExitImageBase: return "its image was loaded elsewhere than " + HexText(TargetLayout::kImageBase);
    default: return "exit code " + std::to_string(exitCode);
    }
}

} // namespace

TargetProcess::TargetProcess(uint32_t cbLarge)
{
    Start(cbLarge);
}

void TargetProcess::Start(uint32_t cbLarge)
{
    const std::string name = ChannelName();
    m_hMapping.reset(
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(TargetReport), name.c_str()));
    // Both events are manual-reset and start unset, so once set they stay set, whether or not the
    // other side is waiting yet.
    m_hReady.reset(CreateEventA(nullptr, TRUE, FALSE, (name + kReadySuffix).c_str()));
    m_hExit.reset(CreateEventA(nullptr, TRUE, FALSE, (name + kExitSuffix).c_str()));
    if (!m_hMapping || !m_hReady || !m_hExit)
    {
        m_strFailure = "cannot create the channel, error " + std::to_string(GetLastError());
        return;
    }

    StartedProcess started = StartProcess(
        "\"" + HelperPath("kav_target.exe") + "\" " + name + " " + std::to_string(cbLarge), "", m_strFailure);
    if (!started.hProcess)
        return;
    // From here on the destructor has a process to end, even if a later step fails.
    m_hProcess = std::move(started.hProcess);
    m_dwProcessId = started.dwId;

    // Waiting on the process as well reports an early exit at once instead of after the full
    // timeout. With both signalled the lower index wins, so ready comes first.
    const HANDLE waits[] = {m_hReady.get(), m_hProcess.get()};
    switch (WaitForMultipleObjects(2, waits, FALSE, kWaitBoundMs))
    {
    case WAIT_OBJECT_0: break;
    case WAIT_OBJECT_0 + 1: {
        DWORD exitCode = 0;
        GetExitCodeProcess(m_hProcess.get(), &exitCode);
        m_strFailure = "the target ended before it was ready: " + ExitText(exitCode);
        return;
    }
    default: m_strFailure = "the target was not ready within " + std::to_string(kWaitBoundMs) + " ms"; return;
    }

    const MappedView view(MapViewOfFile(m_hMapping.get(), FILE_MAP_READ, 0, 0, sizeof(TargetReport)));
    if (!view)
    {
        m_strFailure = "cannot map the target's report, error " + std::to_string(GetLastError());
        return;
    }
    const TargetReport report = *static_cast<const TargetReport*>(view.get());
    if (report.m_nProcessId != m_dwProcessId)
    {
        m_strFailure = "the target reports id " + std::to_string(report.m_nProcessId) + ", started as " +
                       std::to_string(m_dwProcessId);
        return;
    }
    m_nLargeBase = report.m_nLargeBase;
    m_nLargeSize = report.m_nLargeSize;
    // Set last, so a ready target has its id and large block fields filled in.
    m_bReady = true;
}

TargetProcess::~TargetProcess()
{
    if (!m_hProcess)
        return;
    // Asks first, so that the helper can leave by itself before WaitOrEnd steps in.
    SetEvent(m_hExit.get());
    WaitOrEnd(m_hProcess.get());
}

std::string TargetProcess::EntryText() const
{
    // The leading :: reaches the free function; without it the name would mean this member, which
    // takes no arguments.
    return ::EntryText(m_dwProcessId, "kav_target.exe");
}

bool TargetProcess::IsGuarded(uint32_t address) const
{
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQueryEx(m_hProcess.get(), reinterpret_cast<LPCVOID>(uintptr_t{address}), &region, sizeof(region)) !=
        sizeof(region))
        return false;
    return region.State == MEM_COMMIT && region.Protect == (PAGE_READWRITE | PAGE_GUARD);
}
