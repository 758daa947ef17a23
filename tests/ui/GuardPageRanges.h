// The ranges beside and over the target's guard page that both commands'
// tests press their button for. On Windows a read of a range with the page
// fails with 299 and takes the guard away from the target; under Wine it
// reads the page's bytes and leaves the guard. Kavoster refuses such a range
// unread on both, with the status of Windows' failed read; a range beside
// the page reads as any other.
#pragma once

#include <gtest/gtest.h>

#include "DirectRead.h"
#include "TargetLayout.h"
#include "TargetProcess.h"

#include <windows.h>

#include <cstdint>
#include <string>

inline constexpr TargetLayout::Range kGuardPageRanges[] = {
    {"the guard page", TargetLayout::kGuardPage, TargetLayout::kPageSize, true},
    {"the block, the guard page in its middle", TargetLayout::kGuardBlockBase, TargetLayout::kGuardBlockSize, true},
    {"the page just below it", TargetLayout::kGuardBlockBase, TargetLayout::kPageSize, false},
    {"the page just above it", TargetLayout::kGuardPage + TargetLayout::kPageSize, TargetLayout::kPageSize, false},
};

// The status of a refused range: the text of ERROR_PARTIAL_COPY, which
// Windows' read gives for it. Under Wine the read would succeed instead.
inline std::string GuardPageRefusedStatus()
{
    return ReadErrorStatus(ERROR_PARTIAL_COPY);
}

// Runs press(target, range) for each range, on one target whose guard page
// is there at the start, and checks after each press that it still is.
template <typename Press>
void PressOverEachGuardPageRange(const Press& press)
{
    TargetProcess target;
    ASSERT_TRUE(target.IsReady()) << target.Failure();
    ASSERT_TRUE(target.IsGuarded(TargetLayout::kGuardPage)) << "the fixture's guard page";
    for (const TargetLayout::Range& range : kGuardPageRanges)
    {
        SCOPED_TRACE(range.pszName);
        press(target, range);
        EXPECT_TRUE(target.IsGuarded(TargetLayout::kGuardPage)) << "the press took the guard away";
        if (testing::Test::HasFatalFailure())
            return;
    }
}
