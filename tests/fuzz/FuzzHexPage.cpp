// FormatHexPage on a block that is an exactly-sized copy of the input past
// its first two bytes, which give the page's offset, with no lead bytes,
// with the lead bytes of code page 932 and with every byte from 0x80 a lead
// byte. Every line of the page is checked column by column.

#include "hexview/HexPage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace
{

[[noreturn]] void Fail(const char* pszWhat, std::size_t line, const std::string& page)
{
    std::fprintf(stderr, "%s at line %zu of a page of %zu characters\n", pszWhat, line, page.size());
    std::abort();
}

void Check(const uint8_t* block, uint32_t blockSize, uint32_t offset, const HexLeadBytes& leadBytes)
{
    const std::optional<std::string> page = FormatHexPage(block, blockSize, offset, leadBytes);
    if (offset > blockSize)
    {
        if (page)
            Fail("page past the end", 0, *page);
        return;
    }
    if (!page)
        Fail("no page", 0, std::string());

    const uint32_t rest = blockSize - offset;
    const std::size_t lines = std::min<std::size_t>(kHexPageLines, (rest + kHexLineBytes - 1) / kHexLineBytes);
    if (page->size() != lines * kHexLineLength)
        Fail("wrong length", lines, *page);
    for (std::size_t k = 0; k < lines; ++k)
    {
        const char* pLine = page->data() + k * kHexLineLength;
        const uint32_t start = offset + static_cast<uint32_t>(k * kHexLineBytes);
        const uint32_t count = std::min<uint32_t>(kHexLineBytes, blockSize - start);
        char expected[kHexLineLength + 1];
        std::snprintf(expected, sizeof expected, "%08X:", start);
        if (std::memcmp(pLine, expected, kHexOffsetColumn) != 0)
            Fail("offset column", k, *page);
        for (uint32_t i = 0; i < kHexLineBytes; ++i)
        {
            const uint8_t byte = block[start + (i < count ? i : 0)];
            if (i < count)
                std::snprintf(expected, sizeof expected, " %02X", byte);
            else
                std::memcpy(expected, "   ", 4);
            if (std::memcmp(pLine + kHexOffsetColumn + i * kHexByteColumn, expected, kHexByteColumn) != 0)
                Fail("hex column", k, *page);
            const char shown = i < count && IsPrintableByte(byte) && !leadBytes[byte] ? static_cast<char>(byte) : ' ';
            if (pLine[kHexCharsStart + i] != shown)
                Fail("character column", k, *page);
        }
        if (pLine[kHexCharsStart - 1] != '|' || pLine[kHexLineLength - 1] != '\n')
            Fail("separator or line feed", k, *page);
    }
}

HexLeadBytes EveryHighByte()
{
    HexLeadBytes leadBytes{};
    for (unsigned value = 0x80; value < 0x100; ++value)
        leadBytes[value] = true;
    return leadBytes;
}

constexpr uint8_t kRanges932[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};
const HexLeadBytes kLeadBytesTables[] = {kNoLeadBytes, LeadBytesFromRanges(kRanges932, sizeof kRanges932),
                                         EveryHighByte()};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const uint32_t offset = static_cast<uint32_t>(data[0] | (data[1] << 8));
    const uint32_t blockSize = static_cast<uint32_t>(size - 2);
    // new[] of 0 bytes still gives a pointer, as the capture's buffer does.
    const auto block = std::make_unique<uint8_t[]>(blockSize);
    std::memcpy(block.get(), data + 2, blockSize);
    for (const HexLeadBytes& leadBytes : kLeadBytesTables)
        Check(block.get(), blockSize, offset, leadBytes);
    return 0;
}
