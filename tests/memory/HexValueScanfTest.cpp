// ParseHexValue against the C library's own "0x%08X" scan (glibc), on
// millions of generated texts.

#include <gtest/gtest.h>

#include "ScanfTexts.h"
#include "memory/HexValue.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace
{

using scanf_texts::ScanAsWritten;
using scanf_texts::ScanReference;

std::string Printable(const std::string& text)
{
    std::string out;
    for (unsigned char ch : text)
    {
        if (ch >= 0x20 && ch < 0x7F)
        {
            out += static_cast<char>(ch);
        }
        else
        {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", ch);
            out += escape;
        }
    }
    return out;
}

TEST(ParseHexValueScanf, AgreesWithGlibcOnGeneratedTexts)
{
    std::size_t texts = 0, accepted = 0, prefixDifferences = 0, failures = 0;
    scanf_texts::ForEachText([&](const std::string& text) {
        ++texts;
        uint32_t value = 0xDEADBEEFu;
        std::optional<uint32_t> ours;
        if (ParseHexValue(text.c_str(), value))
            ours = value;
        else
            EXPECT_EQ(value, 0xDEADBEEFu) << "refused \"" << Printable(text) << "\" changed the value";
        const std::optional<uint32_t> reference = ScanReference(text);
        if (ours != reference && ++failures <= 20)
        {
            ADD_FAILURE() << "text " << texts << " \"" << Printable(text) << "\": ours "
                          << (ours ? std::to_string(*ours) : "refused") << ", glibc "
                          << (reference ? std::to_string(*reference) : "refused");
        }
        accepted += ours.has_value();
        prefixDifferences += reference != ScanAsWritten(text);
    });
    EXPECT_EQ(failures, 0u);
    std::printf("%zu texts, %zu accepted, %zu read differently by glibc's \"0x%%08X\" "
                "because of an inner radix prefix\n",
                texts, accepted, prefixDifferences);
    // Enough of both kinds that the comparison means something.
    EXPECT_GT(accepted, texts / 10);
    EXPECT_GT(texts - accepted, texts / 10);
}

// The one place glibc's scan and ours part: an inner radix prefix. glibc
// takes "0x" and six digits, we take eight digits.
TEST(ParseHexValueScanf, GlibcCountsAnInnerPrefixAgainstTheWidth)
{
    const std::string text = "0x0x123456789";
    EXPECT_EQ(ScanAsWritten(text), 0x123456u);
    uint32_t value = 0;
    ASSERT_TRUE(ParseHexValue(text.c_str(), value));
    EXPECT_EQ(value, 0x12345678u);
}

} // namespace
