#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "ProcessUsage.h"
#include "ProgramTexts.h"
#include "WineOrWindows.h"
#include "memory/Capture.h"
#include "memory/DebugPrivilege.h"
#include "win32/Handle.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace
{

// Whether "SeDebugPrivilege" is enabled in this process's token; nullopt
// when the token does not hold it at all.
std::optional<bool> DebugPrivilegeState()
{
    HANDLE hToken = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &hToken))
        return std::nullopt;
    const TokenHandle token(hToken);
    LUID debug = {};
    if (!LookupPrivilegeValueA(nullptr, "SeDebugPrivilege", &debug))
        return std::nullopt;
    DWORD cbNeeded = 0;
    GetTokenInformation(token.get(), TokenPrivileges, nullptr, 0, &cbNeeded);
    std::vector<unsigned char> buffer(cbNeeded);
    if (!GetTokenInformation(token.get(), TokenPrivileges, buffer.data(), cbNeeded, &cbNeeded))
        return std::nullopt;
    const auto* pPrivileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
    for (DWORD i = 0; i < pPrivileges->PrivilegeCount; ++i)
    {
        const LUID_AND_ATTRIBUTES& entry = pPrivileges->Privileges[i];
        if (entry.Luid.LowPart == debug.LowPart && entry.Luid.HighPart == debug.HighPart)
            return (entry.Attributes & SE_PRIVILEGE_ENABLED) != 0;
    }
    return std::nullopt;
}

bool DebugPrivilegeEnabled()
{
    return DebugPrivilegeState().value_or(false);
}

// Under Wine every token holds the privilege; on Windows only an
// administrator's does, and a privilege the token does not hold cannot be
// enabled.
constexpr char kNotHeld[] = "this account's token does not hold SeDebugPrivilege (on Windows, run as administrator)";

bool DebugPrivilegeHeld()
{
    return DebugPrivilegeState().has_value() || RunsOnWine();
}

// The privilege stays enabled once set, so this runs as a test process of its
// own (memory_capture_privilege in tests/memory/CMakeLists.txt): it needs a token where it starts disabled.
TEST(DebugPrivilegeFreshProcess, EnabledByTheFirstCaptureThatGetsPastItsTextsAndKept)
{
    if (!DebugPrivilegeHeld())
        GTEST_SKIP() << kNotHeld;
    ASSERT_FALSE(DebugPrivilegeEnabled()) << "the privilege should start disabled in a fresh process";
    std::string failure;
    const DWORD endedId = EndedProcessId(failure);
    ASSERT_NE(endedId, 0u) << failure;
    const std::string entry = HexText(endedId);

    RecordingStatus status;
    EXPECT_FALSE(CaptureMemory(entry.c_str(), "0x00400000", "0x", status));
    EXPECT_FALSE(CaptureMemory("", "0x00400000", "0x10", status));
    EXPECT_FALSE(DebugPrivilegeEnabled()) << "a capture refused at its texts must not reach the privilege";

    EXPECT_FALSE(CaptureMemory(entry.c_str(), "0x00400000", "0x10", status));
    EXPECT_TRUE(DebugPrivilegeEnabled()) << "enabled even though the process could not be opened";
}

TEST(EnableDebugPrivilege, EnablesThePrivilegeAndClosesTheToken)
{
    if (!DebugPrivilegeHeld())
        GTEST_SKIP() << kNotHeld;
    const unsigned nHandlesBefore = CountOpenHandles();
    EnableDebugPrivilege();
    EXPECT_TRUE(DebugPrivilegeEnabled());
    EnableDebugPrivilege();
    EXPECT_TRUE(DebugPrivilegeEnabled()) << "enabling it again keeps it enabled";
    EXPECT_EQ(CountOpenHandles(), nHandlesBefore);
}

} // namespace
