// How the target helper and the test that starts it talk. The test creates a
// small named mapping and two named events, and passes the common name on the
// helper's command line:
//
//     kav_target.exe NAME LARGE_BYTES
//
// The helper places its blocks, writes a TargetReport into the mapping NAME,
// sets the event NAME.ready, and waits for NAME.exit (at most kLifetimeMs).
// When it cannot place a block it exits at once with a TargetExit code.
#pragma once

#include <cstdint>

struct TargetReport
{
    uint32_t m_nProcessId;
    uint32_t m_nLargeBase; // 0 when no large block was asked for
    uint32_t m_nLargeSize;
};

enum TargetExit : unsigned {
    TargetExitDone = 0,
    TargetExitUsage = 2,
    TargetExitChannel = 3,      // the mapping or an event could not be opened
    TargetExitPatternBlock = 4, // the fixed block could not be placed where it must be
    TargetExitNoAccessBlock = 5,
    TargetExitLargeBlock = 6,
    TargetExitLifetime = 7,  // nobody told it to exit in time
    TargetExitImageBase = 8, // its image is not at kImageBase
    TargetExitGuardBlock = 9,
};

constexpr unsigned kTargetLifetimeMs = 300000;

constexpr const char* kReadySuffix = ".ready";
constexpr const char* kExitSuffix = ".exit";
