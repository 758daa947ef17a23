#include <gtest/gtest.h>

#ifdef _WIN32
#include "WineOrWindows.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#endif

TEST(Toolchain, BuildsThirtyTwoBitCodeForWindowsAndSixtyFourForTheHost)
{
#ifdef _WIN32
    EXPECT_EQ(sizeof(void*), 4u);
#else
    EXPECT_EQ(sizeof(void*), 8u);
#endif
}

#ifdef _WIN32
// `make test` runs the Windows suite once for each ANSI code page it names in
// KAV_CODE_PAGE. Wine takes the code page from the Unix locale of each of its
// processes (LC_ALL), and the programs a test starts inherit it: this shows
// that the run got the one it was meant for. On Windows the code page is the
// system's, whatever the environment says: a run there tests that one, and a
// different KAV_CODE_PAGE is only noted. Without KAV_CODE_PAGE any code page
// is the right one.
TEST(System, RunsUnderTheAnsiCodePageTheRunNames)
{
    const UINT nCodePage = ::GetACP();
    std::printf("ANSI code page %u\n", nCodePage);
    const char* pszNamed = std::getenv("KAV_CODE_PAGE");
    if (pszNamed == nullptr || *pszNamed == '\0')
        return;
    const unsigned long nNamed = std::strtoul(pszNamed, nullptr, 10);
    if (!RunsOnWine() && nCodePage != nNamed)
        GTEST_SKIP() << "on Windows the ANSI code page is the system's, " << nCodePage
                     << ", not KAV_CODE_PAGE=" << pszNamed;
    EXPECT_EQ(nCodePage, nNamed) << "KAV_CODE_PAGE=" << pszNamed;
}
#endif
