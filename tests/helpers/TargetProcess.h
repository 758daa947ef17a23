// Starts the target helper (kav_target.exe) for a test and ends it again.
//
// To use:
//
//     TargetProcess target;                 // or TargetProcess target(256 << 20);
//     ASSERT_TRUE(target.IsReady()) << target.Failure();
//     ... read target.Id()'s memory at TargetLayout addresses,
//         or at target.LargeBase() for target.LargeSize() bytes ...
//
// The constructor waits at most kWaitBoundMs (Waits.h) for the helper to place its
// blocks; the destructor ends it (told to exit, terminated if it does not) and
// waits for it, bounded. The helper ends itself after kTargetLifetimeMs anyway.
#pragma once

#include "ChildProcess.h"
#include "win32/Handle.h"

#include <windows.h>

#include <cstdint>
#include <string>

class TargetProcess
{
public:
    // cbLarge > 0 asks for one more block of that many committed bytes, filled
    // with TargetLayout::PatternByte of each byte's own address.
    explicit TargetProcess(uint32_t cbLarge = 0);
    ~TargetProcess();

    TargetProcess(const TargetProcess&) = delete;
    TargetProcess& operator=(const TargetProcess&) = delete;

    bool IsReady() const { return m_bReady; }
    // Why the helper is not ready, for a test's failure text; empty when it is.
    const std::string& Failure() const { return m_strFailure; }

    DWORD Id() const { return m_dwProcessId; }
    // The process list's text for the helper: "0x%08X - kav_target.exe".
    std::string EntryText() const;
    uint32_t LargeBase() const { return m_nLargeBase; }
    uint32_t LargeSize() const { return m_nLargeSize; }
    HANDLE Handle() const { return m_hProcess.get(); }
    // Whether the page at `address` is still a committed read/write guard
    // page, as the helper placed TargetLayout::kGuardPage.
    bool IsGuarded(uint32_t address) const;

private:
    void Start(uint32_t cbLarge);

    ProcessHandle m_hProcess;
    MappingHandle m_hMapping;
    EventHandle m_hReady;
    EventHandle m_hExit;
    DWORD m_dwProcessId = 0;
    uint32_t m_nLargeBase = 0;
    uint32_t m_nLargeSize = 0;
    bool m_bReady = false;
    std::string m_strFailure;
};
