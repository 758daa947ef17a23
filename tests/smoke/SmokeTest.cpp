#include <gtest/gtest.h>

#ifdef _WIN32
#include "WineOrWindows.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#endif

// Settled by the compiler: a toolchain that builds the wrong width fails the
// build of this file.
#ifdef _WIN32
static_assert(sizeof(void*) == 4, "the Windows build must make 32-bit code");
#else
static_assert(sizeof(void*) == 8, "the host build must make 64-bit code");
#endif

#ifdef _WIN32
// `make test` runs the Windows suite once for each ANSI code page it names in
// KAV_CODE_PAGE. Wine takes the code page from the Unix locale of each of its
// processes (LC_ALL), and the programs a test starts inherit it: this shows
// that the run got the one it was meant for. On Windows the code page is the
// system's, whatever the environment says: a run there tests that one, and a
// different KAV_CODE_PAGE is only noted. Without KAV_CODE_PAGE the run names
// none, and there is nothing to check.
TEST(System, RunsUnderTheAnsiCodePageTheRunNames)
{
    const UINT nCodePage = ::GetACP();
    std::printf("ANSI code page %u\n", nCodePage);
    const char* pszNamed = std::getenv("KAV_CODE_PAGE");
    if (pszNamed == nullptr || *pszNamed == '\0')
        GTEST_SKIP() << "KAV_CODE_PAGE names no code page for this run (make test names one for each run); "
                     << "the ANSI code page is " << nCodePage;
    const unsigned long nNamed = std::strtoul(pszNamed, nullptr, 10);
    if (!RunsOnWine() && nCodePage != nNamed)
        GTEST_SKIP() << "on Windows the ANSI code page is the system's, " << nCodePage
                     << ", not KAV_CODE_PAGE=" << pszNamed;
    EXPECT_EQ(nCodePage, nNamed) << "KAV_CODE_PAGE=" << pszNamed;
}
#endif
