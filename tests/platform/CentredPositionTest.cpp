// Where CenterWindow puts a window: centred over what it is given, then
// moved back inside the work area it is given, on whichever monitor that is.
#include <gtest/gtest.h>

#include "platform/CentredPosition.h"

TEST(CentredPosition, CentresOverTheOwnerAndKeepsTheWindowInsideTheWorkArea)
{
    // A 300 x 200 window throughout.
    const RECT window{0, 0, 300, 200};
    const RECT primary{0, 0, 1280, 984};
    // A second monitor to the right, its work area short of its screen at
    // the top (a reserved edge).
    const RECT second{1280, 40, 2560, 1024};
    // A second monitor to the left: negative coordinates.
    const RECT left{-1024, 0, 0, 768};
    const struct
    {
        const char* pszName;
        RECT over;
        RECT work;
        POINT expected;
    } cases[] = {
        {"over an owner well inside the work area", {100, 100, 700, 500}, primary, {250, 200}},
        {"over the work area itself", primary, primary, {490, 392}},
        {"over a work area with a reserved top edge", second, second, {1770, 432}},
        {"over an owner on the second monitor", {1400, 300, 1800, 600}, second, {1450, 350}},
        {"over an owner by the second monitor's left edge", {1290, 300, 1390, 400}, second, {1280, 250}},
        {"over an owner by the second monitor's reserved edge", {2000, 0, 2200, 100}, second, {1950, 40}},
        {"over an owner by the primary's bottom right", {1100, 900, 1280, 984}, primary, {980, 784}},
        {"over an owner on a monitor to the left", {-1000, 10, -900, 110}, left, {-1024, 0}},
        {"larger than the work area: its top-left stays in", {0, 0, 200, 100}, {50, 60, 250, 160}, {50, 60}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        const POINT position = CentredPosition(window, c.over, c.work);
        EXPECT_EQ(position.x, c.expected.x);
        EXPECT_EQ(position.y, c.expected.y);
    }
}
