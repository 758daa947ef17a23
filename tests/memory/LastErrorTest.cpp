#include <gtest/gtest.h>

#include "DirectRead.h"
#include "WineOrWindows.h"
#include "memory/LastError.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace
{

// The area with a fence on both sides, to see that nothing is written beyond it.
struct FencedArea
{
    char m_szBefore[16];
    char m_szText[kSystemTextSize];
    char m_szAfter[16];

    FencedArea()
    {
        std::memset(this, 'F', sizeof(*this));
        std::strcpy(m_szText, "caller's text");
    }
    bool FencesIntact() const
    {
        for (size_t i = 0; i < sizeof(m_szBefore); ++i)
        {
            if (m_szBefore[i] != 'F' || m_szAfter[i] != 'F')
                return false;
        }
        return true;
    }
};

// The texts are the system's own, in the user's language: what FormatMessageA
// gives for the code, in the ANSI code page. Their words are known here for
// English only, and differ between Wine and Windows.
TEST(FormatLastError, GivesTheSystemsTextForTheLastErrorUntrimmed)
{
    const struct
    {
        DWORD m_dwCode;
        const char* m_pszWine;
        const char* m_pszWindowsEnglish;
    } cases[] = {
        {ERROR_NOACCESS, "No access to memory location.\r\n", "Invalid access to memory location.\r\n"},
        {ERROR_PARTIAL_COPY, "Read/WriteProcessMemory partially completed.\r\n",
         "Only part of a ReadProcessMemory or WriteProcessMemory request was completed.\r\n"},
    };
    const bool bWine = RunsOnWine();
    const bool bEnglish = SystemTextsAreEnglish();
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(testing::Message() << "case " << i << ", code " << cases[i].m_dwCode);
        FencedArea area;
        SetLastError(cases[i].m_dwCode);
        FormatLastError(area.m_szText);
        EXPECT_EQ(std::string(area.m_szText), SystemText(cases[i].m_dwCode));
        if (bEnglish)
        {
            EXPECT_STREQ(area.m_szText, bWine ? cases[i].m_pszWine : cases[i].m_pszWindowsEnglish);
        }
        const std::string text = area.m_szText;
        EXPECT_TRUE(text.size() > 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) << "trimmed: " << text;
        EXPECT_TRUE(area.FencesIntact());
    }
}

// Without a text for the code (or, as the system refuses to fill inserts
// without arguments, for a code whose text has them) the area keeps what
// the caller put there.
TEST(FormatLastError, LeavesTheAreaAsItWasWhenTheSystemHasNoText)
{
    const DWORD codes[] = {0x2000ABCD, ERROR_INVALID_ORDINAL};
    for (size_t i = 0; i < std::size(codes); ++i)
    {
        SCOPED_TRACE(testing::Message() << "case " << i << ", code " << codes[i]);
        FencedArea area;
        SetLastError(codes[i]);
        FormatLastError(area.m_szText);
        EXPECT_STREQ(area.m_szText, "caller's text");
        EXPECT_TRUE(area.FencesIntact());
    }
}

// No system text comes near 255 characters, so the shortening is shown on
// the copy step with texts made for it.
TEST(CopyMessageText, KeepsTheFirst255CharactersAndNeverWritesPastTheArea)
{
    const size_t lengths[] = {0, 1, 254, 255, 256, 300, 4000};
    for (size_t i = 0; i < std::size(lengths); ++i)
    {
        SCOPED_TRACE(testing::Message() << "case " << i << ", length " << lengths[i]);
        std::string source;
        for (size_t n = 0; n < lengths[i]; ++n)
            source += static_cast<char>('a' + n % 26);
        FencedArea area;
        CopyMessageText(source.c_str(), area.m_szText);
        EXPECT_EQ(std::string(area.m_szText), source.substr(0, 255));
        EXPECT_TRUE(area.FencesIntact());
    }
}

} // namespace
