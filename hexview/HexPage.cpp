#include "hexview/HexPage.h"

#include <algorithm>
#include <cstring>

namespace
{

// What every byte value shows as, made by the compiler, so that a page is
// lookups and stores and no formatting call runs per byte.
struct ByteTexts
{
    // "%02X": the hex column of a byte, and a quarter of the offset column.
    char digits[256][2];
    // The character column, where the code page blanks no byte of its own.
    char shown[256];
};

constexpr ByteTexts MakeByteTexts()
{
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    ByteTexts texts{};
    for (unsigned value = 0; value < 256; ++value)
    {
        texts.digits[value][0] = kHexDigits[value >> 4];
        texts.digits[value][1] = kHexDigits[value & 0xF];
        texts.shown[value] = IsPrintableByte(static_cast<uint8_t>(value)) ? static_cast<char>(value) : ' ';
    }
    return texts;
}

constexpr ByteTexts kByteTexts = MakeByteTexts();

// Where each column of a line starts.
constexpr std::size_t kBytesAt = kHexOffsetColumn;
constexpr std::size_t kSeparatorAt = kBytesAt + kHexLineBytes * kHexByteColumn;
constexpr std::size_t kCharsAt = kSeparatorAt + kHexSeparator;
constexpr std::size_t kLineFeedAt = kCharsAt + kHexLineBytes * kHexCharColumn;
static_assert(kCharsAt == kHexCharsStart);
static_assert(kLineFeedAt + kHexLineFeed == kHexLineLength);

// The character column of one call: what each byte shows as on its code
// page.
using ShownBytes = char[256];

// One line, into a line of blanks: the blank that opens each byte's hex
// column is there already, and so are the columns of the bytes that a short
// last line lacks, which keeps its "|" and characters where a full line has
// them.
void PutLine(char* pLine, const uint8_t* pBytes, uint32_t nLineStart, uint32_t nCount, const ShownBytes& shown)
{
    // "%08X:", from the line start's highest byte down.
    for (unsigned k = 0; k < 4; ++k)
        std::memcpy(pLine + 2 * k, kByteTexts.digits[(nLineStart >> (24 - 8 * k)) & 0xFF], 2);
    pLine[kHexOffsetColumn - 1] = ':';
    for (uint32_t i = 0; i < nCount; ++i)
    {
        const uint8_t byte = pBytes[i];
        // " %02X": the digits after the column's blank.
        std::memcpy(pLine + kBytesAt + i * kHexByteColumn + 1, kByteTexts.digits[byte], 2);
        pLine[kCharsAt + i] = shown[byte];
    }
    pLine[kSeparatorAt] = '|';
    pLine[kLineFeedAt] = '\n';
}

} // namespace

HexBlankBytes LeadBytesFromRanges(const uint8_t* pRanges, std::size_t nCount)
{
    HexBlankBytes leadBytes{};
    for (std::size_t i = 0; i + 1 < nCount && (pRanges[i] != 0 || pRanges[i + 1] != 0); i += 2)
        for (unsigned value = pRanges[i]; value <= pRanges[i + 1]; ++value)
            leadBytes[value] = true;
    return leadBytes;
}

std::optional<std::string> FormatHexPage(const uint8_t* pData, uint32_t nSize, uint32_t nOffset,
                                         const HexBlankBytes& blankBytes)
{
    if (pData == nullptr || nOffset > nSize)
        return std::nullopt;

    // Counted before anything is written, so that the text is sized once. A
    // line starts only below nSize, so a line start never wraps past 2^32,
    // not even for a block that reaches the top of the 32-bit range.
    const uint32_t remaining = nSize - nOffset;
    const uint32_t lines = std::min(kHexPageLines, remaining / kHexLineBytes + (remaining % kHexLineBytes != 0));
    // This call's character column: a blank for every byte of the table.
    // Chosen by a mask rather than a test, so that the compiler builds the
    // column 16 bytes at a time; one lookup a byte then costs less than
    // testing each flag.
    ShownBytes shown;
    for (unsigned value = 0; value < 256; ++value)
    {
        const uint8_t mask = static_cast<uint8_t>(-static_cast<uint8_t>(blankBytes[value])); // all ones for a blank
        shown[value] = static_cast<char>((static_cast<uint8_t>(kByteTexts.shown[value]) & ~mask) | (' ' & mask));
    }
    std::string page(lines * kHexLineLength, ' ');
    for (uint32_t line = 0; line < lines; ++line)
    {
        const uint32_t lineStart = nOffset + line * kHexLineBytes;
        PutLine(page.data() + line * kHexLineLength, pData + lineStart, lineStart,
                std::min(nSize - lineStart, kHexLineBytes), shown);
    }
    return page;
}
