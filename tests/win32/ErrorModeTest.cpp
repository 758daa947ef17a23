// The start-up step that sets the error mode, run in this test's own process:
// under Wine a process's own mode is the only one that reads back (another
// process's reads 0), and Kavoster.exe, started from here, inherits no mode
// (KavosterStartupTest.cpp reads that one from inside the program).
#include <gtest/gtest.h>

#include "win32/ErrorMode.h"

#include <windows.h>

#include <cstdio>

namespace
{

// Read as Windows XP can: setting a mode gives the one before.
UINT CurrentErrorMode()
{
    const UINT uMode = ::SetErrorMode(0);
    ::SetErrorMode(uMode);
    return uMode;
}

} // namespace

TEST(FailCriticalErrorsSilently, AddsTheBitAndKeepsEveryOtherOfTheProcess)
{
    const UINT uSaved = CurrentErrorMode();
    const UINT modes[] = {
        0,
        SEM_FAILCRITICALERRORS,
        SEM_NOGPFAULTERRORBOX,
        SEM_NOOPENFILEERRORBOX | SEM_NOGPFAULTERRORBOX,
        SEM_NOOPENFILEERRORBOX | SEM_FAILCRITICALERRORS,
    };
    for (const UINT uBefore : modes)
    {
        SCOPED_TRACE(testing::Message() << "mode before 0x" << std::hex << uBefore);
        ::SetErrorMode(uBefore);
        ASSERT_EQ(CurrentErrorMode(), uBefore) << "the system keeps the mode as set";
        FailCriticalErrorsSilently();
        EXPECT_EQ(CurrentErrorMode(), uBefore | SEM_FAILCRITICALERRORS);
    }
    ::SetErrorMode(uSaved);
}
