#include "hexview/HexPage.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace
{

constexpr bool Printable(uint8_t byte)
{
    return byte >= 0x20 && byte != '"' && byte != '\'';
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The columns are written eight characters at a time, as 64-bit words; this
// is the shift that puts a character at position k of a word as it lies in
// memory.
static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);
constexpr unsigned CharShift(unsigned k)
{
    return std::endian::native == std::endian::little ? 8 * k : 56 - 8 * k;
}

constexpr uint64_t Placed(char c, unsigned k)
{
    return uint64_t{static_cast<uint8_t>(c)} << CharShift(k);
}

// What every byte value shows as, made by the compiler, so that a page is
// lookups and stores and no formatting call runs per byte.
struct ByteTexts
{
    // " %02X" at positions 0 to 2 of a word, and at 3 to 5: two bytes' hex
    // columns are one word, whose last two characters are written over by
    // whatever follows them.
    uint64_t hexFirst[256];
    uint64_t hexSecond[256];
    // "%02X", for the offset column.
    char digits[256][2];
    // The character column.
    uint8_t shown[256];
};

constexpr ByteTexts MakeByteTexts()
{
    ByteTexts texts{};
    for (unsigned value = 0; value < 256; ++value)
    {
        const char high = kHexDigits[value >> 4];
        const char low = kHexDigits[value & 0xF];
        texts.hexFirst[value] = Placed(' ', 0) | Placed(high, 1) | Placed(low, 2);
        texts.hexSecond[value] = Placed(' ', 3) | Placed(high, 4) | Placed(low, 5);
        texts.digits[value][0] = high;
        texts.digits[value][1] = low;
        texts.shown[value] = Printable(static_cast<uint8_t>(value)) ? static_cast<uint8_t>(value) : ' ';
    }
    return texts;
}

constexpr ByteTexts kByteTexts = MakeByteTexts();

void PutWord(char* p, uint64_t word)
{
    std::memcpy(p, &word, sizeof word);
}

// "%08X:"
char* PutOffset(char* p, uint32_t nLineStart)
{
    for (int shift = 24; shift >= 0; shift -= 8, p += 2)
        std::memcpy(p, kByteTexts.digits[(nLineStart >> shift) & 0xFF], 2);
    *p++ = ':';
    return p;
}

// The hex and character columns of 16 bytes, then "|" and the line feed,
// which are written last: the last hex word reaches over "|" and the first
// character.
char* PutColumns(char* p, const uint8_t (&bytes)[kHexLineBytes])
{
    char* pChars = p + kHexLineBytes * kHexByteColumn + kHexSeparator;
    for (uint32_t i = 0; i < kHexLineBytes; i += 2)
        PutWord(p + i * kHexByteColumn, kByteTexts.hexFirst[bytes[i]] | kByteTexts.hexSecond[bytes[i + 1]]);
    for (uint32_t i = 0; i < kHexLineBytes; i += 8)
    {
        uint64_t word = 0;
        for (unsigned k = 0; k < 8; ++k)
            word |= uint64_t{kByteTexts.shown[bytes[i + k]]} << CharShift(k);
        PutWord(pChars + i, word);
    }
    pChars[-1] = '|';
    pChars[kHexLineBytes] = '\n';
    return pChars + kHexLineBytes + kHexLineFeed;
}

char* PutLine(char* p, const uint8_t* pLine, uint32_t nLineStart, uint32_t nCount)
{
    // A copy of our own, which the text cannot alias: the compiler would
    // otherwise read every byte again after each store. A full line copies
    // a constant length, which compiles to one move.
    uint8_t bytes[kHexLineBytes] = {};
    char* pColumns = PutOffset(p, nLineStart);
    if (nCount == kHexLineBytes)
    {
        std::memcpy(bytes, pLine, kHexLineBytes);
        return PutColumns(pColumns, bytes);
    }
    std::memcpy(bytes, pLine, nCount);
    char* pEnd = PutColumns(pColumns, bytes);
    // A short last line keeps "|" and the characters where a full line has
    // them: three blanks for each missing byte's hex, and one for its
    // character, which the zero standing in for it has given already.
    static_assert(!Printable(0));
    std::fill(pColumns + nCount * kHexByteColumn, pColumns + kHexLineBytes * kHexByteColumn, ' ');
    return pEnd;
}

} // namespace

bool IsPrintableByte(uint8_t byte)
{
    return Printable(byte);
}

std::optional<std::string> FormatHexPage(const uint8_t* pData, uint32_t nSize, uint32_t nOffset)
{
    if (pData == nullptr || nOffset > nSize)
        return std::nullopt;

    // Counted before anything is written, so that the text is sized once. A
    // line starts only below nSize, so a line start never wraps past 2^32,
    // not even for a block that reaches the top of the 32-bit range.
    const uint32_t remaining = nSize - nOffset;
    const uint32_t lines = std::min(kHexPageLines, remaining / kHexLineBytes + (remaining % kHexLineBytes != 0));
    std::string page(lines * kHexLineLength, '\0');
    char* p = page.data();
    for (uint32_t line = 0; line < lines; ++line)
    {
        const uint32_t lineStart = nOffset + line * kHexLineBytes;
        p = PutLine(p, pData + lineStart, lineStart, std::min(nSize - lineStart, kHexLineBytes));
    }
    return page;
}
