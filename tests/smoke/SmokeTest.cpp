#include <gtest/gtest.h>

TEST(Toolchain, BuildsThirtyTwoBitCodeForWindowsAndSixtyFourForTheHost)
{
#ifdef _WIN32
    EXPECT_EQ(sizeof(void*), 4u);
#else
    EXPECT_EQ(sizeof(void*), 8u);
#endif
}
