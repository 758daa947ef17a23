#include "memory/Capture.h"
#include "memory/LastError.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

namespace
{

// The area with a fence on both sides, to see that nothing is written beyond it.
struct FencedArea {
    char m_szBefore[16];
    char m_szText[256];
    char m_szAfter[16];

    FencedArea()
    {
        std::memset(this, 'F', sizeof(*this));
        std::strcpy(m_szText, "caller's text");
    }
    bool FencesIntact() const
    {
        for (size_t i = 0; i < sizeof(m_szBefore); ++i) {
            if (m_szBefore[i] != 'F' || m_szAfter[i] != 'F')
                return false;
        }
        return true;
    }
};

TEST(FormatLastError, GivesTheSystemsTextForTheLastErrorUntrimmed)
{
    const struct {
        DWORD m_dwCode;
        const char* m_pszText;
    } cases[] = {
        {ERROR_NOACCESS, "No access to memory location.\r\n"},
        {ERROR_PARTIAL_COPY, "Read/WriteProcessMemory partially completed.\r\n"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        FencedArea area;
        SetLastError(cases[i].m_dwCode);
        FormatLastError(area.m_szText);
        EXPECT_STREQ(area.m_szText, cases[i].m_pszText) << "case " << i;
        EXPECT_TRUE(area.FencesIntact()) << "case " << i;
    }
}

// Without a text for the code (or, as the system refuses to fill inserts
// without arguments, for a code whose text has them) the area keeps what
// the caller put there.
TEST(FormatLastError, LeavesTheAreaAsItWasWhenTheSystemHasNoText)
{
    const DWORD codes[] = {0x2000ABCD, ERROR_INVALID_ORDINAL};
    for (size_t i = 0; i < std::size(codes); ++i) {
        FencedArea area;
        SetLastError(codes[i]);
        FormatLastError(area.m_szText);
        EXPECT_STREQ(area.m_szText, "caller's text") << "case " << i << ", code " << codes[i];
        EXPECT_TRUE(area.FencesIntact()) << "case " << i;
    }
}

// No system text comes near 255 characters, so the shortening is shown on
// the copy step with texts made for it.
TEST(CopyMessageText, KeepsTheFirst255CharactersAndNeverWritesPastTheArea)
{
    const size_t lengths[] = {0, 1, 254, 255, 256, 300, 4000};
    for (size_t i = 0; i < std::size(lengths); ++i) {
        std::string source;
        for (size_t n = 0; n < lengths[i]; ++n)
            source += static_cast<char>('a' + n % 26);
        FencedArea area;
        CopyMessageText(source.c_str(), area.m_szText);
        EXPECT_EQ(std::string(area.m_szText), source.substr(0, 255)) << "length " << lengths[i];
        EXPECT_TRUE(area.FencesIntact()) << "length " << lengths[i];
    }
}

} // namespace
