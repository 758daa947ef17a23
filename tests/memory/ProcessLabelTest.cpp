/*
 * Checks the text label that stands for a process, in both directions: FormatProcessLabel builds
 * it from an identifier and a file name, and ParseProcessLabel takes the identifier back out. The
 * formatting tests fix the exact text, the cut of names that are too long and how far the name is
 * read. The parsing tests feed formatted and hand-written labels back, and check that a refused
 * text leaves the caller's identifier as it was.
 */
#include <gtest/gtest.h>

#include "memory/ProcessLabel.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

struct LabelCase
{
    uint32_t dwProcessId;
    // May be null, which gives the same label as an empty name: the prefix with its closing blank.
    const char* pszExeFile;
    const char* pszLabel;
};

TEST(FormatProcessLabel, WritesEightUpperCaseDigitsThenTheName)
{
    const LabelCase cases[] = {
        {1234, "example.exe", "0x000004D2 - example.exe"},
        {0xABCD, "a.exe", "0x0000ABCD - a.exe"},
        {0xFEDCBA98, "C:\\Program Files\\x y.exe", "0xFEDCBA98 - C:\\Program Files\\x y.exe"},
        {0, " padded.exe ", "0x00000000 -  padded.exe "},
        {0xFFFFFFFF, "", "0xFFFFFFFF - "},
        {7, nullptr, "0x00000007 - "},
    };
    int index = 0;
    for (const LabelCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << index << ", \"" << c.pszLabel << "\"");
        EXPECT_EQ(FormatProcessLabel(c.dwProcessId, c.pszExeFile), c.pszLabel);
        ++index;
    }
}

TEST(FormatProcessLabel, LongestNameGivesTheLongestLabelWhichParsesBack)
{
    // The ending takes four characters, so the name is exactly kMaxExeFileLength long and the
    // label has 2 + 8 + 3 + 259 = 272 characters.
    const std::string name = std::string(kMaxExeFileLength - 4, 'n') + ".exe";
    const std::string label = FormatProcessLabel(0x89ABCDEF, name.c_str());
    EXPECT_EQ(label.size(), 272u);
    EXPECT_EQ(label, "0x89ABCDEF - " + name);
    uint32_t id = 0;
    ASSERT_TRUE(ParseProcessLabel(label.c_str(), id));
    EXPECT_EQ(id, 0x89ABCDEFu);
}

TEST(FormatProcessLabel, CutsALongerNameSoTheLabelStillFits)
{
    const std::string name(kMaxExeFileLength + 40, 'q');
    const std::string label = FormatProcessLabel(1, name.c_str());
    EXPECT_EQ(label, "0x00000001 - " + name.substr(0, kMaxExeFileLength));
}

TEST(FormatProcessLabel, ReadsNoFurtherThanAProcessEntrysNameArray)
{
    // A name that fills the whole 260-byte array without a terminator: the
    // sanitizer build faults on any read past the array.
    constexpr std::size_t kArray = kMaxExeFileLength + 1;
    const auto name = std::make_unique<char[]>(kArray);
    std::fill(name.get(), name.get() + kArray, 'z');
    const std::string label = FormatProcessLabel(2, name.get());
    EXPECT_EQ(label, "0x00000002 - " + std::string(kMaxExeFileLength, 'z'));
}

TEST(ParseProcessLabel, EveryFormattedIdentifierReadsBack)
{
    std::vector<uint32_t> ids = {0, 1, 0xF, 0x10, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    for (int bit = 0; bit < 32; ++bit)
    {
        ids.push_back(1u << bit);
        ids.push_back(~(1u << bit));
    }
    // The fixed seed gives the same identifiers on every run, so an index in a failure message can
    // be found again.
    std::mt19937 engine(4711u);
    for (int i = 0; i < 1'000'000; ++i)
        ids.push_back(static_cast<uint32_t>(engine()));

    std::size_t failures = 0;
    for (std::size_t index = 0; index < ids.size(); ++index)
    {
        const std::string label = FormatProcessLabel(ids[index], "svchost.exe");
        // Starts as the complement of the wanted value, so a parse that reports success without
        // storing anything still counts as a failure.
        uint32_t id = ~ids[index];
        const bool parsed = ParseProcessLabel(label.c_str(), id);
        // The count goes up on each mismatch, but only the first ten are printed.
        if ((!parsed || id != ids[index]) && ++failures <= 10)
            ADD_FAILURE() << "index " << index << " label \"" << label << "\": parsed " << parsed << ", id " << id;
    }
    EXPECT_EQ(failures, 0u);
}

TEST(ParseProcessLabel, FailsOnNoTextAndOnTextThatIsNoLabel)
{
    const char* const texts[] = {nullptr, "", " 0x00000001 - a.exe", "0X00000001 - a.exe", "a.exe", "0x - a.exe"};
    int index = 0;
    for (const char* pszText : texts)
    {
        SCOPED_TRACE(testing::Message() << "case " << index << ", text " << testing::PrintToString(pszText));
        uint32_t id = 0x5A5A5A5A;
        EXPECT_FALSE(ParseProcessLabel(pszText, id));
        EXPECT_EQ(id, 0x5A5A5A5Au);
        ++index;
    }
}

TEST(ParseProcessLabel, IgnoresTheNameAfterTheIdentifier)
{
    uint32_t id = 0;
    ASSERT_TRUE(ParseProcessLabel("0x000001A4 - a.exe", id));
    EXPECT_EQ(id, 420u);
    // A name that itself looks like a label does not disturb the reading.
    ASSERT_TRUE(ParseProcessLabel("0x0000002A - 0x000001A4 - b.exe", id));
    // 0x2A is 42; reading on into the name would give 420.
    EXPECT_EQ(id, 42u);
}

} // namespace
