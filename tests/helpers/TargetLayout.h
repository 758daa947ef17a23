// What the target helper (Target.cpp) and the tests that start it agree on,
// shared by both sides: how they talk, and where the helper puts its known
// bytes, every address and byte of them.
#pragma once

#include <cstdint>
#include <vector>

// How the target helper and the test that starts it talk. The test creates a
// small named mapping and two named events, and passes the common name on the
// helper's command line:
//
//     kav_target.exe NAME LARGE_BYTES
//
// The helper places its blocks, writes a TargetReport into the mapping NAME,
// sets the event NAME.ready, and waits for NAME.exit (at most kTargetLifetimeMs).
// When it cannot place a block it exits at once with a TargetExit code.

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

namespace TargetLayout
{

// The helper's image, where the main dialog's default base address points.
// Windows would load it elsewhere at random were it linked for that (ASLR),
// Wine never does; it is linked without, so that it lies here on both.
constexpr uint32_t kImageBase = 0x00400000;

// Read/write, filled with the pattern, and nothing mapped directly after it:
// a read that runs past its end fails. Under Wine, what VirtualQuery shows is
// no guide to that: free space low in the address space is mapped (reads give
// zeros), while Wine's own reservations higher up are not. The helper places
// the block in such a reservation and checks by reading.
constexpr uint32_t kPatternBase = 0x50000000;
constexpr uint32_t kPatternSize = 0x10000;

// One 64 KiB reservation: a read/write page with the pattern, a committed
// PAGE_NOACCESS page, another read/write page with the pattern; the rest of
// the reservation stays reserved.
constexpr uint32_t kNoAccessBlockBase = 0x50100000;
constexpr uint32_t kPageSize = 0x1000;
constexpr uint32_t kNoAccessPage = kNoAccessBlockBase + kPageSize;
constexpr uint32_t kNoAccessBlockSize = 3 * kPageSize;

// Another 64 KiB reservation: three read/write pages with the pattern, the
// middle one a guard page (PAGE_GUARD); the rest stays reserved. Nothing in
// the helper touches the guard page after placing it, so it stays guarded
// until some reader spends its alarm. It lies beyond every range that the
// tests read across the blocks above (the widest, 16 MiB from kPatternBase),
// so those ranges hold no guard page.
constexpr uint32_t kGuardBlockBase = 0x52000000;
constexpr uint32_t kGuardPage = kGuardBlockBase + kPageSize;
constexpr uint32_t kGuardBlockSize = 3 * kPageSize;

// The byte the helper writes at `address`: neighbouring addresses differ and
// the sequence does not repeat every 256 bytes, so a shifted copy shows.
constexpr unsigned char PatternByte(uint32_t address)
{
    return static_cast<unsigned char>((address * 2654435761u) >> 24);
}

// A range of the helper's memory as a test's table names it.
struct Range
{
    const char* pszName;
    uint32_t nBase;
    uint32_t nSize;
    bool bHoldsGuardPage = false;
};

// The helper's bytes over nSize bytes from nBase, as a test expects them.
inline std::vector<unsigned char> PatternOver(uint32_t nBase, uint32_t nSize)
{
    std::vector<unsigned char> bytes(nSize);
    for (uint32_t i = 0; i < nSize; ++i)
        bytes[i] = PatternByte(nBase + i);
    return bytes;
}

} // namespace TargetLayout
