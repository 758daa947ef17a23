#include <gtest/gtest.h>

#include "memory/HexValue.h"

#include <cstdint>
#include <optional>

namespace
{

struct HexCase
{
    const char* pszText;
    std::optional<uint32_t> expected; // nullopt: refused
};

// The texts a user may type into the base and size fields, and what each
// one asks for.
const HexCase kCases[] = {
    {"0x00400000", 0x00400000u},
    {"0x400000", 0x400000u},
    {"0x0", 0u},
    {"0x 1A", 0x1Au},
    {"0x12z", 0x12u},
    {"0x004000001", 0x00400000u},
    {"0x0x10", 0x10u},
    {"0x-1", 0xFFFFFFFFu},
    {"", std::nullopt},
    {"0x", std::nullopt},
    {"0X400000", std::nullopt},
    {"400000", std::nullopt},
    {" 0x400000", std::nullopt},
    {"0xg1", std::nullopt},
    // White space of every kind is skipped, and does not count as a digit.
    {"0x\t\n\v\f\r 12345678", 0x12345678u},
    {"0x abcdef", 0xABCDEFu},
    {"0xFFFFFFFF", 0xFFFFFFFFu},
    // A sign takes one of the eight places.
    {"0x+12345678", 0x1234567u},
    {"0x-12345678", 0u - 0x1234567u},
    {"0x+", std::nullopt},
    {"0x-", std::nullopt},
    {"0x+-1", std::nullopt},
    {"0x- 1", std::nullopt},
    // An inner radix prefix takes none of the eight places.
    {"0x0X123456789", 0x12345678u},
    {"0x-0x1234567", 0u - 0x1234567u},
    {"0x0x", 0u},
    {"0x0xg", 0u},
    {"0x00x1", 0u},
    {"0x 0x 1", 0u},
    {"0x0x0x5", 0u},
    {"0xx1", std::nullopt},
    {"x0", std::nullopt},
    {"0", std::nullopt},
    {"\xA0"
     "0x1",
     std::nullopt},
    {"0x\xA0"
     "1",
     std::nullopt},
};

TEST(ParseHexValue, ReadsEachTextOfTheTable)
{
    int index = 0;
    for (const HexCase& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "case " << index << " \"" << c.pszText << "\"");
        constexpr uint32_t kUntouched = 0xDEADBEEFu;
        uint32_t value = kUntouched;
        const bool accepted = ParseHexValue(c.pszText, value);
        EXPECT_EQ(accepted, c.expected.has_value());
        if (c.expected)
            EXPECT_EQ(value, *c.expected);
        else
            EXPECT_EQ(value, kUntouched) << "refused text changed the value";
        ++index;
    }
}

TEST(ParseHexValue, RefusesNullText)
{
    uint32_t value = 7;
    EXPECT_FALSE(ParseHexValue(nullptr, value));
    EXPECT_EQ(value, 7u);
}

TEST(ParseHexValue, IgnoresEverythingAfterTheEighthDigit)
{
    // A label "0x000001A4 - a.exe" is read up to its identifier.
    uint32_t value = 0;
    ASSERT_TRUE(ParseHexValue("0x000001A4 - a.exe", value));
    EXPECT_EQ(value, 420u);
}

} // namespace
