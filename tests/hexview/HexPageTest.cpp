#include <gtest/gtest.h>

#include "HexPageReference.h"
#include "hexview/HexPage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#if defined(__unix__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace
{

using hex_page_reference::Blanks;
using hex_page_reference::kEveryHighByte;
using hex_page_reference::kRanges932;
using hex_page_reference::ReferencePage;
using hex_page_reference::StatedBlankBytes;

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

// Bytes 00 to 0F are controls, so the character column is sixteen blanks. In kLine20 the blanks
// after "!" and "&" stand for 0x22 and 0x27, the two quotes.
const char kLine00[] = "00000000: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F|                \n";
const char kLine20[] = "00000020: 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F| ! #$%& ()*+,-./\n";

TEST(FormatHexPage, ShowsALineAsOffsetHexBytesSeparatorAndCharacters)
{
    // The first sixteen bytes stay zero and lie before the offset asked for; were the page to
    // start at 0 they would show as a line of their own.
    std::vector<uint8_t> block(32, 0);
    for (uint8_t i = 0; i < 16; ++i)
        block[16 + i] = static_cast<uint8_t>(0x20 + i);
    // An optional compared with a text is unequal when it holds no value, so a missing page fails
    // here without a separate check.
    EXPECT_EQ(FormatHexPage(block.data(), 32, 0x10),
              "00000010: 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F| ! #$%& ()*+,-./\n");
}

// From any offset a full page is 32 lines of 75 characters, each line 16
// bytes on from the one before.
TEST(FormatHexPage, FullPageIsThirtyTwoLinesOfSeventyFiveSixteenBytesApartFromItsOffset)
{
    const struct
    {
        uint32_t nOffset;
        std::string lines[3]; // the first, the third and the last
    } cases[] = {
        {0,
         {kLine00, kLine20,
          "000001F0: F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF|"
          "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF\n"}},
        {4,
         {"00000004: 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13|                \n",
          "00000024: 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 30 31 32 33|$%& ()*+,-./0123\n",
          "000001F4: F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF 00 01 02 03|"
          "\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF    \n"}},
    };
    const std::vector<uint8_t> block = CountingBlock(0x1000);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "offset " << c.nOffset);
        const std::optional<std::string> page = FormatHexPage(block.data(), 0x1000, c.nOffset);
        ASSERT_TRUE(page);
        ASSERT_EQ(page->size(), 2400u);
        EXPECT_EQ(Line(*page, 0), c.lines[0]);
        EXPECT_EQ(Line(*page, 2), c.lines[1]);
        EXPECT_EQ(Line(*page, 31), c.lines[2]);
        for (std::size_t k = 0; k < kHexPageLines; ++k)
        {
            SCOPED_TRACE(testing::Message() << "line " << k);
            char offset[16];
            std::snprintf(offset, sizeof offset, "%08zX:", c.nOffset + k * 16);
            EXPECT_EQ(Line(*page, k).substr(0, 9), offset);
            EXPECT_EQ(Line(*page, k)[57], '|');
            EXPECT_EQ(Line(*page, k)[74], '\n');
        }
    }
}

TEST(FormatHexPage, PageAtTheLastSixteenBytesIsOneLine)
{
    const std::vector<uint8_t> block = CountingBlock(0x1000);
    // 0xFF0 + 16 is exactly 0x1000, so the one line is full, and no empty line may follow it.
    EXPECT_EQ(FormatHexPage(block.data(), 0x1000, 0xFF0),
              "00000FF0: F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF|"
              "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF\n");
}

TEST(FormatHexPage, ShortLastLineIsPaddedAndNothingPastTheBlockIsRead)
{
    // Exactly 40 bytes on the heap: the sanitizer build faults on any read
    // of a 41st.
    const auto block = std::make_unique<uint8_t[]>(40);
    for (uint8_t i = 0; i < 40; ++i)
        block[i] = i;
    // 40 bytes are two full lines and eight bytes over. Each missing byte takes three blanks in
    // the hex column and one in the character column, so the bar and the line feed keep their
    // places.
    EXPECT_EQ(FormatHexPage(block.get(), 40, 0),
              std::string(kLine00) + "00000010: 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F|                \n"
                                     "00000020: 20 21 22 23 24 25 26 27                        | ! #$%&         \n");
    // The same from an offset inside the last line: one byte left.
    EXPECT_EQ(FormatHexPage(block.get(), 40, 39),
              "00000027: 27                                             |                \n");
}

TEST(FormatHexPage, OffsetColumnIsEightUpperCaseDigits)
{
    // The offset holds both letters and digits and needs only five places, so the test sees the
    // upper case and the leading zeros at once.
    const std::vector<uint8_t> block(0x1A2B0 + 16, 0xAB);
    const std::optional<std::string> page = FormatHexPage(block.data(), 0x1A2B0 + 16, 0x1A2B0);
    EXPECT_EQ(page, "0001A2B0: AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB|"
                    "\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\n");
}

TEST(FormatHexPage, OffsetAtTheEndGivesTheEmptyText)
{
    // An array of no elements still has a non-null address, which makes this case differ from null
    // bytes: the result must hold a text, though an empty one.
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
    // The first case has its offset at the end, as the empty block has, but null bytes still give
    // no page. The third is one past the last offset that is accepted, 0x1000.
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
    // The page ends with the block, after 0x100 / 16 = 16 lines, and is not filled up to 32.
    ASSERT_EQ(page->size(), 16 * kHexLineLength);
    // Only the first eight texts are given; the other eight start out empty and are filled in the
    // loop below. 0x7F counts as printable and shows as itself.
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
    // The loop compares the character column only; this compares one line whole.
    EXPECT_EQ(Line(*page, 0), kLine00);
}

TEST(FormatHexPage, CharacterColumnBlanksTheLeadBytesItIsGiven)
{
    const std::vector<uint8_t> block = CountingBlock(0x100);
    const HexBlankBytes leadBytes = LeadBytesFromRanges(kRanges932, sizeof kRanges932);
    const std::optional<std::string> page = FormatHexPage(block.data(), 0x100, 0, leadBytes);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->size(), 16 * kHexLineLength);
    // 0x80, 0xA0 to 0xDF and 0xFD to 0xFF are characters of their own in 932.
    const std::string expected[16] = {
        "                ",
        "                ",
        " ! #$%& ()*+,-./",
        "0123456789:;<=>?",
        "@ABCDEFGHIJKLMNO",
        "PQRSTUVWXYZ[\\]^_",
        "`abcdefghijklmno",
        "pqrstuvwxyz{|}~\x7F",
        "\x80               ",
        "                ",
        "\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF",
        "\xB0\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF",
        "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF",
        "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF",
        "                ",
        "             \xFD\xFE\xFF",
    };
    for (std::size_t k = 0; k < 16; ++k)
    {
        SCOPED_TRACE(testing::Message() << "line " << k);
        EXPECT_EQ(Line(*page, k).substr(kHexCharsStart, 16), expected[k]);
        // The hex column is the same whatever the code page.
        EXPECT_EQ(Line(*page, k).substr(0, kHexCharsStart),
                  Line(*FormatHexPage(block.data(), 0x100, 0), k).substr(0, kHexCharsStart));
    }
    // A line that ends in a lead byte still ends in its line feed, and the
    // byte after a lead byte shows as itself: 9E 3C is a blank and "<".
    const uint8_t line[] = {'l',  'i', 'n', 'e', ' ', 'e', 'n', 'd', 's', ' ', 'i', 'n', ' ', 'a', ' ', 0x82,
                            0x9E, '<', 'n', 'e', 'x', 't', ' ', 'l', 'i', 'n', 'e', ' ', 'h', 'e', 'r', 'e'};
    EXPECT_EQ(FormatHexPage(line, sizeof line, 0, leadBytes),
              "00000000: 6C 69 6E 65 20 65 6E 64 73 20 69 6E 20 61 20 82|line ends in a  \n"
              "00000010: 9E 3C 6E 65 78 74 20 6C 69 6E 65 20 68 65 72 65| <next line here\n");
}

// The character column on the code pages whose bytes are not each a cell of
// their own, with the tables the tests state for them: a blank for every
// byte of a UTF-8 sequence, for a mark that would join the cell before it,
// for a right-to-left character, for a byte the code page leaves undefined.
TEST(FormatHexPage, CharacterColumnKeepsOneCellPerByteWithEachStatedTable)
{
    struct Case
    {
        unsigned nCodePage;
        std::string bytes; // one line's worth at most
        std::string shown; // its character column, before the padding
    };
    const Case cases[] = {
        // "café € 5", then a byte that starts no sequence.
        {65001, "caf\xC3\xA9 \xE2\x82\xAC 5\xFF", "caf       5 "},
        // "กิน ข่าว": the vowel above the first consonant and the tone mark
        // above the second are blank, the spacing vowel 0xD2 shows; then the
        // euro sign, SARA AM (spacing) and an undefined byte.
        {874, "\xA1\xD4\xB9 \xA2\xE8\xD2\xC7 \x80\xD3\xDB", "\xA1 \xB9 \xA2 \xD2\xC7 \x80\xD3 "},
        // A word of Hebrew with a point between digits and Latin letters:
        // nothing that would reorder the line; the sheqel sign shows.
        {1255, "abc \xF9\xC8\xEC\xE5\xED 123 \xA4\xFE", "abc       123 \xA4 "},
        // A lead byte, the control 0x80 and the undefined 0xA0 and 0xFD; a
        // half-width katakana shows.
        {932, "\x82\xA0\x80\xA0\xFD\xB1x", "     \xB1x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "code page " << c.nCodePage);
        const HexBlankBytes* pBlankBytes = StatedBlankBytes(c.nCodePage);
        ASSERT_NE(pBlankBytes, nullptr);
        const auto* pBytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
        const uint32_t nSize = static_cast<uint32_t>(c.bytes.size());
        const std::optional<std::string> page = FormatHexPage(pBytes, nSize, 0, *pBlankBytes);
        ASSERT_TRUE(page);
        ASSERT_EQ(page->size(), kHexLineLength);
        std::string shown = c.shown;
        shown.resize(kHexLineBytes, ' ');
        EXPECT_EQ(page->substr(kHexCharsStart, kHexLineBytes), shown);
        EXPECT_EQ(page->substr(0, kHexCharsStart), FormatHexPage(pBytes, nSize, 0)->substr(0, kHexCharsStart));
    }
}

// The bytes flagged in a table, in order.
std::vector<int> Flagged(const HexBlankBytes& leadBytes)
{
    std::vector<int> values;
    for (int value = 0; value < 0x100; ++value)
        if (leadBytes[value])
            values.push_back(value);
    return values;
}

// The bytes of inclusive spans, in order.
std::vector<int> Spans(std::initializer_list<std::pair<int, int>> spans)
{
    // Flagged lists its values in ascending order and the vectors are compared element by element,
    // so spans must be given in ascending order and must not overlap.
    std::vector<int> values;
    for (const auto& [first, last] : spans)
        for (int value = first; value <= last; ++value)
            values.push_back(value);
    return values;
}

TEST(LeadBytesFromRanges, TakesEachPairBothEndsIncludedUpToTheZeroPairOrTheCount)
{
    struct Case
    {
        const char* pszName;
        std::vector<uint8_t> ranges;
        std::size_t nCount; // of ranges' bytes given
        std::vector<int> flagged;
    };
    // In the case cut by the count, three bytes are given: 81 and 82 make a pair, while A0 has no
    // partner within the count and must flag nothing.
    const Case cases[] = {
        {"932", {0x81, 0x9F, 0xE0, 0xFC, 0, 0, 0, 0, 0, 0, 0, 0}, 12, Spans({{0x81, 0x9F}, {0xE0, 0xFC}})},
        {"936, 949, 950", {0x81, 0xFE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 12, Spans({{0x81, 0xFE}})},
        {"a single-byte code page", std::vector<uint8_t>(12, 0), 12, {}},
        {"one byte", {0x81, 0x81, 0, 0}, 4, {0x81}},
        {"up to 0xFF", {0xF0, 0xFF, 0, 0}, 4, Spans({{0xF0, 0xFF}})},
        {"nothing after the zero pair", {0x81, 0x81, 0, 0, 0xA0, 0xA0}, 6, {0x81}},
        {"no zero pair: up to the count", {0x81, 0x82, 0xA0, 0xA1}, 4, {0x81, 0x82, 0xA0, 0xA1}},
        {"a pair cut by the count", {0x81, 0x82, 0xA0, 0xA1}, 3, {0x81, 0x82}},
        {"no bytes", {}, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(Flagged(LeadBytesFromRanges(c.ranges.data(), c.nCount)), c.flagged);
    }
}

TEST(FormatHexPage, MatchesTheFormatOverRandomBlocksOffsetsAndLeadBytes)
{
    std::mt19937 random(20261225u);
    const HexBlankBytes fixedTables[] = {kNoBlankBytes, LeadBytesFromRanges(kRanges932, sizeof kRanges932),
                                         kEveryHighByte};
    int failures = 0;
    for (int n = 0; n < 10000 && failures < 5; ++n)
    {
        // Mostly within a page or two of the end, now and then a long block.
        const uint32_t size = static_cast<uint32_t>(random() % (n % 16 == 0 ? 0x3000 : 0x500));
        const uint32_t offset = static_cast<uint32_t>(random() % (size + 0x30));
        // Exactly sized: the sanitizer build faults on a read past the end.
        const auto block = std::make_unique<uint8_t[]>(size);
        for (uint32_t i = 0; i < size; ++i)
            block[i] = static_cast<uint8_t>(random());
        HexBlankBytes leadBytes{};
        if (n % 4 < 3)
            leadBytes = fixedTables[n % 4];
        else
            for (bool& flag : leadBytes)
                flag = random() % 2 != 0;
        const uint8_t* pData = n % 97 == 0 ? nullptr : block.get();
        if (FormatHexPage(pData, size, offset, leadBytes) != ReferencePage(pData, size, offset, leadBytes))
        {
            ++failures;
            ADD_FAILURE() << "case " << n << ": size " << size << ", offset " << offset << ", table "
                          << (n % 4 < 3 ? n % 4 : -1) << (pData == nullptr ? ", no bytes" : "");
        }
    }
    // The call without a table is the call with no blank bytes.
    const std::vector<uint8_t> block = CountingBlock(0x300);
    EXPECT_EQ(FormatHexPage(block.data(), 0x300, 0x7), ReferencePage(block.data(), 0x300, 0x7, kNoBlankBytes));
    for (const auto& stated : hex_page_reference::kCodePageBlanks)
        EXPECT_EQ(FormatHexPage(block.data(), 0x300, 0x7, stated.blankBytes),
                  ReferencePage(block.data(), 0x300, 0x7, stated.blankBytes))
            << "code page " << stated.nCodePage;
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

#if UINTPTR_MAX > 0xFFFFFFFFu && defined(__unix__)
TEST(FormatHexPage, BlockReachingTheTopOfTheRangeEndsAtItsLastLine)
{
    // A block of 0xFFFFFFFF bytes, as far as addresses go: 4 GiB reserved
    // and unreadable, with only its last page readable. Offset 0xFFFFFFF8
    // starts the last seven bytes. Were the line start to wrap past 2^32,
    // the next line would read at the block's start and fault.
    constexpr std::size_t kReserved = std::size_t{1} << 32;
    const long nPage = ::sysconf(_SC_PAGESIZE);
    ASSERT_GT(nPage, 0);
    void* pReserved = ::mmap(nullptr, kReserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(pReserved, MAP_FAILED) << "no 4 GiB of address space to reserve";
    auto* pData = static_cast<uint8_t*>(pReserved);
    uint8_t* pLastPage = pData + kReserved - static_cast<std::size_t>(nPage);
    ASSERT_EQ(::mprotect(pLastPage, static_cast<std::size_t>(nPage), PROT_READ | PROT_WRITE), 0);
    for (uint8_t i = 0; i < 7; ++i)
        pData[0xFFFFFFF8u + i] = static_cast<uint8_t>(0x41 + i);
    EXPECT_EQ(FormatHexPage(pData, 0xFFFFFFFFu, 0xFFFFFFF8u),
              "FFFFFFF8: 41 42 43 44 45 46 47                           |ABCDEFG         \n");
    // The page from a full page before the end: 32 lines, the last one short.
    const std::optional<std::string> page = FormatHexPage(pData, 0xFFFFFFFFu, 0xFFFFFE08u);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->size(), kHexPageLength);
    EXPECT_EQ(Line(*page, 31), "FFFFFFF8: 41 42 43 44 45 46 47                           |ABCDEFG         \n");
    ::munmap(pReserved, kReserved);
}
#endif

} // namespace
