// The flags and the used-default flag that the exact conversion asks of each
// code page, held to what Windows takes: it refuses WC_NO_BEST_FIT_CHARS and a
// used-default flag for UTF-8, so asking for them there would leave a UTF-8
// system with no name at all, which no Wine run shows (Wine takes both).
#include <gtest/gtest.h>

#include "win32/ExactAnsiFlags.h"

TEST(ExactConversionFor, AsksOfEachCodePageOnlyWhatWindowsTakesThere)
{
    const ExactConversion utf8 = ExactConversionFor(65001);
    EXPECT_TRUE(utf8.m_bTells);
    EXPECT_EQ(utf8.m_dwFlags, kErrorOnInvalidChars);
    EXPECT_FALSE(utf8.m_bAskUsedDefault);

    // The ANSI and OEM code pages, single- and double-byte; and the numbers
    // either side of the ranges below.
    const uint32_t bestFitPages[] = {1250, 1251, 1252, 1253, 1254, 1255,  1256,  1257,  1258,  874,  932,
                                     936,  949,  950,  437,  866,  50219, 50230, 57001, 57012, 65002};
    for (const uint32_t nCodePage : bestFitPages)
    {
        SCOPED_TRACE(testing::Message() << "code page " << nCodePage);
        const ExactConversion conversion = ExactConversionFor(nCodePage);
        EXPECT_TRUE(conversion.m_bTells);
        EXPECT_EQ(conversion.m_dwFlags, kNoBestFitChars);
        EXPECT_TRUE(conversion.m_bAskUsedDefault);
    }

    // Symbol, the ISO-2022 pages, HZ, GB18030, ISCII, UTF-7.
    const uint32_t noFlagPages[] = {42,    50220, 50221, 50222, 50225, 50227, 50229,
                                    52936, 54936, 57002, 57006, 57011, 65000};
    for (const uint32_t nCodePage : noFlagPages)
    {
        SCOPED_TRACE(testing::Message() << "code page " << nCodePage);
        EXPECT_FALSE(ExactConversionFor(nCodePage).m_bTells);
    }
}
