// Names in a code page exactly or not at all, through the system's own
// conversion tables: each case names its code page, so the table runs whole
// whatever the ANSI code page of the run.
#include <gtest/gtest.h>

#include "WineOrWindows.h"
#include "win32/ExactAnsi.h"

#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>

namespace
{

std::string Shown(const std::optional<std::string>& text)
{
    if (!text)
        return "(no exact form)";
    std::string shown;
    for (const unsigned char ch : *text)
    {
        char szByte[8];
        std::snprintf(szByte, sizeof szByte, ch < 0x80 && ch != '\\' ? "%c" : "\\x%02X", ch);
        shown += szByte;
    }
    return shown;
}

} // namespace

TEST(ExactInCodePage, GivesEachNameWholeOrNotAtAll)
{
    const struct
    {
        UINT nCodePage;
        const wchar_t* pszText;
        size_t cchText; // 0: up to the terminator
        std::optional<std::string> expected;
    } cases[] = {
        {1252, L"dump.txt", 0, "dump.txt"},
        {1252, L"", 0, ""},
        {1252, L"caf\u00E9 \u20AC", 0, "caf\xE9 \x80"},
        // Best fit would give "Narzedzia", "Lukasz" and "a\b".
        {1252, L"Narz\u0119dzia", 0, std::nullopt},
        {1252, L"\u0141ukasz", 0, std::nullopt},
        {1252, L"a\uFF3Cb", 0, std::nullopt},
        // A lone surrogate, which best fit writes as "?".
        {1252, L"a\xD800", 2, std::nullopt},
        {1251, L"\u0451\u0436", 0, "\xB8\xE6"},
        {1251, L"Narz\u0119dzia", 0, std::nullopt},
        {1251, L"a\uFF3Cb", 0, std::nullopt},
        // 表 and "＼" end in 0x5C and 0x5F; "¥" would become "\", "é" "e".
        {932, L"\u8868\uFF3C", 0, "\x95\x5C\x81\x5F"},
        {932, L"a\u00A5b", 0, std::nullopt},
        {932, L"caf\u00E9", 0, std::nullopt},
        {932, L"Narz\u0119dzia", 0, std::nullopt},
        // UTF-8 holds every character; a lone surrogate would become U+FFFD.
        {CP_UTF8, L"Narz\u0119dzia", 0,
         "Narz\xC4\x99"
         "dzia"},
        {CP_UTF8, L"a\xD800", 2, std::nullopt},
        // Code pages that refuse WC_NO_BEST_FIT_CHARS, on Windows and Wine
        // alike: UTF-7 and Symbol.
        {CP_UTF7, L"a", 0, std::nullopt},
        {42, L"a", 0, std::nullopt},
    };
    SCOPED_TRACE(RunsOnWine() ? "on Wine" : "on Windows");
    for (const auto& c : cases)
    {
        const std::wstring text(c.pszText, c.cchText ? c.cchText : std::wcslen(c.pszText));
        SCOPED_TRACE(testing::Message() << "code page " << c.nCodePage << ", case " << (&c - cases));
        EXPECT_EQ(Shown(ExactInCodePage(c.nCodePage, text)), Shown(c.expected));
    }
}

// What the system does with the flags that tell, for UTF-8: Windows refuses
// WC_NO_BEST_FIT_CHARS (ERROR_INVALID_FLAGS) and a used-default flag
// (ERROR_INVALID_PARAMETER), which is why ExactConversionFor asks neither
// there (its host test holds that); Wine (8 and 10) takes both.
TEST(ExactInCodePage, SystemsOwnConversionToUtf8RefusesTheFlagsThatTellOnWindowsAndTakesThemUnderWine)
{
    char szBytes[8];
    ::SetLastError(NO_ERROR);
    const int cbWithTheFlag =
        ::WideCharToMultiByte(CP_UTF8, WC_NO_BEST_FIT_CHARS, L"a", 1, szBytes, sizeof szBytes, nullptr, nullptr);
    const DWORD dwFlagError = ::GetLastError();
    BOOL bUsedDefault = FALSE;
    ::SetLastError(NO_ERROR);
    const int cbWithThePointer =
        ::WideCharToMultiByte(CP_UTF8, 0, L"a", 1, szBytes, sizeof szBytes, nullptr, &bUsedDefault);
    const DWORD dwPointerError = ::GetLastError();
    if (RunsOnWine())
    {
        std::printf("Wine %s: UTF-8 takes the flags that tell\n", WineVersion());
        EXPECT_EQ(cbWithTheFlag, 1) << "Wine now refuses the best-fit flag for UTF-8, as Windows does";
        EXPECT_EQ(cbWithThePointer, 1) << "Wine now refuses the used-default flag for UTF-8, as Windows does";
        return;
    }
    std::printf("Windows: UTF-8 refuses the flags that tell\n");
    EXPECT_EQ(cbWithTheFlag, 0);
    EXPECT_EQ(dwFlagError, static_cast<DWORD>(ERROR_INVALID_FLAGS));
    EXPECT_EQ(cbWithThePointer, 0);
    EXPECT_EQ(dwPointerError, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}
