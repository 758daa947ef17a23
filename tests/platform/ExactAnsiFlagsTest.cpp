// The flags and the used-default flag that the exact conversion asks of each
// code page, held to what Windows takes: it refuses WC_NO_BEST_FIT_CHARS and a
// used-default flag for UTF-8, so asking for them there would leave a UTF-8
// system with no name at all, which no Wine run shows (Wine takes both).
#include <gtest/gtest.h>

#include "platform/ExactAnsiFlags.h"

namespace
{

struct Expected
{
    uint32_t nCodePage;
    bool bTells;
    uint32_t dwFlags;
    bool bAskUsedDefault;
};

constexpr Expected kNoBestFit(uint32_t nCodePage)
{
    return {nCodePage, true, kNoBestFitChars, true};
}

constexpr Expected kNothingTells(uint32_t nCodePage)
{
    return {nCodePage, false, 0, false};
}

} // namespace

TEST(ExactConversionFor, AsksOfEachCodePageOnlyWhatWindowsTakesThere)
{
    const Expected cases[] = {
        {65001, true, kErrorOnInvalidChars, false},
        // The ANSI and OEM code pages, single- and double-byte.
        kNoBestFit(1250), kNoBestFit(1251), kNoBestFit(1252), kNoBestFit(1253), kNoBestFit(1254),
        kNoBestFit(1255), kNoBestFit(1256), kNoBestFit(1257), kNoBestFit(1258), kNoBestFit(874),
        kNoBestFit(932), kNoBestFit(936), kNoBestFit(949), kNoBestFit(950), kNoBestFit(437),
        kNoBestFit(866),
        // Symbol, the ISO-2022 pages, HZ, GB18030, ISCII, UTF-7; and the
        // numbers either side of their ranges.
        kNothingTells(42), kNothingTells(50220), kNothingTells(50221), kNothingTells(50222),
        kNothingTells(50225), kNothingTells(50227), kNothingTells(50229), kNothingTells(52936),
        kNothingTells(54936), kNothingTells(57002), kNothingTells(57006), kNothingTells(57011),
        kNothingTells(65000), kNoBestFit(50219), kNoBestFit(50230), kNoBestFit(57001), kNoBestFit(57012),
        kNoBestFit(65002),
    };
    for (const Expected& expected : cases)
    {
        SCOPED_TRACE(testing::Message() << "code page " << expected.nCodePage);
        const ExactConversion conversion = ExactConversionFor(expected.nCodePage);
        EXPECT_EQ(conversion.m_bTells, expected.bTells);
        EXPECT_EQ(conversion.m_dwFlags, expected.dwFlags);
        EXPECT_EQ(conversion.m_bAskUsedDefault, expected.bAskUsedDefault);
    }
}
