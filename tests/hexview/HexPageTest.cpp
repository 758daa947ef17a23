#include "hexview/HexPage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A block whose byte i holds i & 0xFF, so line k of a page from offset 0
// shows the bytes 16k to 16k + 15.
std::vector<uint8_t> CountingBlock(std::size_t size)
{
    std::vector<uint8_t> block(size);
    for (std::size_t i = 0; i < size; ++i)
        block[i] = static_cast<uint8_t>(i);
    return block;
}

std::string Line(const std::string& page, std::size_t index)
{
    return page.substr(index * kHexLineLength, kHexLineLength);
}

const char kLine00[] = "00000000: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F|                \n";
const char kLine20[] = "00000020: 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F| ! #$%& ()*+,-./\n";

TEST(FormatHexPage, ShowsALineAsOffsetHexBytesSeparatorAndCharacters)
{
    std::vector<uint8_t> block(32, 0);
    for (uint8_t i = 0; i < 16; ++i)
        block[16 + i] = static_cast<uint8_t>(0x20 + i);
    EXPECT_EQ(FormatHexPage(block.data(), 32, 0x10),
              "00000010: 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F| ! #$%& ()*+,-./\n");
}

TEST(FormatHexPage, FullPageIsThirtyTwoLinesOfSeventyFive)
{
    const std::vector<uint8_t> block = CountingBlock(0x1000);
    const std::optional<std::string> page = FormatHexPage(block.data(), 0x1000, 0);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->size(), 2400u);
    EXPECT_EQ(Line(*page, 0), kLine00);
    EXPECT_EQ(Line(*page, 2), kLine20);
    EXPECT_EQ(Line(*page, 31), "000001F0: F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF|"
                               "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF\n");
    for (std::size_t k = 0; k < kHexPageLines; ++k)
    {
        SCOPED_TRACE(testing::Message() << "line " << k);
        char offset[16];
        std::snprintf(offset, sizeof offset, "%08zX:", k * 16);
        EXPECT_EQ(Line(*page, k).substr(0, 9), offset);
        EXPECT_EQ(Line(*page, k)[57], '|');
        EXPECT_EQ(Line(*page, k)[74], '\n');
    }
}

TEST(FormatHexPage, PageAtTheLastSixteenBytesIsOneLine)
{
    const std::vector<uint8_t> block = CountingBlock(0x1000);
    EXPECT_EQ(FormatHexPage(block.data(), 0x1000, 0xFF0),
              "00000FF0: F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF|"
              "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF\n");
}

TEST(FormatHexPage, LinesStepSixteenFromAnUnalignedOffset)
{
    const std::vector<uint8_t> block = CountingBlock(0x1000);
    const std::optional<std::string> page = FormatHexPage(block.data(), 0x1000, 4);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->size(), 2400u);
    EXPECT_EQ(Line(*page, 0), "00000004: 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13|                \n");
    EXPECT_EQ(Line(*page, 31), "000001F4: F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF 00 01 02 03|"
                               "\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF    \n");
    for (std::size_t k = 0; k < kHexPageLines; ++k)
    {
        SCOPED_TRACE(testing::Message() << "line " << k);
        char offset[16];
        std::snprintf(offset, sizeof offset, "%08zX:", 4 + k * 16);
        EXPECT_EQ(Line(*page, k).substr(0, 9), offset);
    }
}

TEST(FormatHexPage, ShortLastLineIsPaddedAndNothingPastTheBlockIsRead)
{
    // Exactly 40 bytes on the heap: the sanitizer build faults on any read
    // of a 41st.
    const auto block = std::make_unique<uint8_t[]>(40);
    for (uint8_t i = 0; i < 40; ++i)
        block[i] = i;
    EXPECT_EQ(FormatHexPage(block.get(), 40, 0),
              std::string(kLine00) + "00000010: 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F|                \n"
                                     "00000020: 20 21 22 23 24 25 26 27                        | ! #$%&         \n");
    // The same from an offset inside the last line: one byte left.
    EXPECT_EQ(FormatHexPage(block.get(), 40, 39),
              "00000027: 27                                             |                \n");
}

TEST(FormatHexPage, OffsetColumnIsEightUpperCaseDigits)
{
    const std::vector<uint8_t> block(0x1A2B0 + 16, 0xAB);
    const std::optional<std::string> page = FormatHexPage(block.data(), 0x1A2B0 + 16, 0x1A2B0);
    EXPECT_EQ(page, "0001A2B0: AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB|"
                    "\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\n");
}

TEST(FormatHexPage, OffsetAtTheEndGivesTheEmptyText)
{
    const auto empty = std::make_unique<uint8_t[]>(0);
    EXPECT_EQ(FormatHexPage(empty.get(), 0, 0), std::string());
    const std::vector<uint8_t> block(0x1000);
    EXPECT_EQ(FormatHexPage(block.data(), 0x1000, 0x1000), std::string());
}

TEST(FormatHexPage, NullBytesOrOffsetPastTheEndGiveNoPage)
{
    const std::vector<uint8_t> block(0x1000);
    struct Case
    {
        const uint8_t* pData;
        uint32_t nSize;
        uint32_t nOffset;
    };
    const Case cases[] = {
        {nullptr, 0, 0},
        {nullptr, 0x1000, 0},
        {block.data(), 0x1000, 0x1001},
        {block.data(), 0, 1},
        {block.data(), 0x1000, 0xFFFFFFFF},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << index << ": " << (c.pData ? "block" : "null") << ", size "
                                        << c.nSize << ", offset " << c.nOffset);
        EXPECT_EQ(FormatHexPage(c.pData, c.nSize, c.nOffset), std::nullopt);
        ++index;
    }
}

TEST(FormatHexPage, CharacterColumnFollowsIsPrintableByte)
{
    const std::vector<uint8_t> block = CountingBlock(0x100);
    const std::optional<std::string> page = FormatHexPage(block.data(), 0x100, 0);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->size(), 16 * kHexLineLength);
    const std::string expected[16] = {
        "                ", "                ",  " ! #$%& ()*+,-./", "0123456789:;<=>?",
        "@ABCDEFGHIJKLMNO", "PQRSTUVWXYZ[\\]^_", "`abcdefghijklmno", "pqrstuvwxyz{|}~\x7F",
    };
    for (std::size_t k = 0; k < 16; ++k)
    {
        SCOPED_TRACE(testing::Message() << "line " << k);
        std::string chars = expected[k];
        if (k >= 8) // 0x80 to 0xFF show as themselves
            for (std::size_t i = 0; i < 16; ++i)
                chars += static_cast<char>(k * 16 + i);
        EXPECT_EQ(Line(*page, k).substr(kHexCharsStart, 16), chars);
    }
    EXPECT_EQ(Line(*page, 0), kLine00);
}

TEST(IsPrintableByte, RefusesControlsAndQuotesOnly)
{
    std::vector<int> refused;
    for (int value = 0; value < 0x100; ++value)
        if (!IsPrintableByte(static_cast<uint8_t>(value)))
            refused.push_back(value);
    std::vector<int> expected;
    for (int value = 0; value < 0x20; ++value)
        expected.push_back(value);
    expected.push_back(0x22);
    expected.push_back(0x27);
    EXPECT_EQ(refused, expected);
}

#if UINTPTR_MAX > 0xFFFFFFFFu
TEST(FormatHexPage, BlockReachingTheTopOfTheRangeEndsAtItsLastLine)
{
    // A block of 0xFFFFFFFF bytes cannot be had, but only the page is read:
    // the pointer is placed so that offset 0xFFFFFFF8 is the first of eight
    // real bytes. Were the line start to wrap past 2^32 the next line would
    // read far outside them.
    const auto tail = std::make_unique<uint8_t[]>(7);
    for (uint8_t i = 0; i < 7; ++i)
        tail[i] = static_cast<uint8_t>(0x41 + i);
    const uint8_t* pData = tail.get() - 0xFFFFFFF8u;
    EXPECT_EQ(FormatHexPage(pData, 0xFFFFFFFFu, 0xFFFFFFF8u),
              "FFFFFFF8: 41 42 43 44 45 46 47                           |ABCDEFG         \n");
}
#endif

} // namespace
