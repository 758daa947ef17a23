#pragma once

// What the hex page text is checked against, by its tests and its fuzzer:
// the format read a field at a time with snprintf, and the blank-byte tables
// of the code pages the tests name, as fixed lists (no Windows call, so that
// the host build checks the page text with them; the Windows tests hold the
// system's own table of each code page to them).

#include "hexview/HexPage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace hex_page_reference
{

// The lead bytes of code page 932 as the system describes them.
inline constexpr uint8_t kRanges932[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};

// A table with the bytes of inclusive spans set.
constexpr HexBlankBytes Blanks(std::initializer_list<std::pair<int, int>> spans)
{
    HexBlankBytes blankBytes{};
    for (const auto& [first, last] : spans)
        for (int value = first; value <= last; ++value)
            blankBytes[value] = true;
    return blankBytes;
}

inline constexpr HexBlankBytes kEveryHighByte = Blanks({{0x80, 0xFF}});

// The blank bytes of a code page, and why each span is blank, as measured
// under Wine 8 from each byte's conversion and type; Wine 10 gives the same.
// Not measured on Windows: the one answer known to differ on the way, for a
// byte the code page leaves undefined, gives the same table
// (HexViewBlankBytesTest.cpp says how).
struct CodePageBlanks
{
    unsigned nCodePage;
    HexBlankBytes blankBytes;
};

// The bytes that 1252, 1250, 1254 and the like leave undefined come through
// as C1 controls (U+0081 for 0x81), a box or nothing on the screen; 0xAD is
// the soft hyphen, a format character.
inline constexpr CodePageBlanks kCodePageBlanks[] = {
    {1252, Blanks({{0x81, 0x81}, {0x8D, 0x8D}, {0x8F, 0x90}, {0x9D, 0x9D}, {0xAD, 0xAD}})},
    {1251, Blanks({{0x98, 0x98}, {0xAD, 0xAD}})},
    // The lead bytes; 0x80 comes through as U+0080, a control, and 0xA0 and
    // 0xFD to 0xFF, which 932 leaves undefined, as private-use characters,
    // or not at all under MB_ERR_INVALID_CHARS (Wine 8).
    {932, Blanks({{0x80, 0xA0}, {0xE0, 0xFF}})},
    // The lead bytes 0x81 to 0xFE, and 0xFF, a private-use character. 0x80
    // is the euro sign.
    {936, Blanks({{0x81, 0xFF}})},
    // Every byte from 0x80 is part of a sequence, or of none.
    {65001, kEveryHighByte},
    // Thai: the 16 marks above and below a consonant (0xD1, 0xD4 to 0xDA,
    // 0xE7 to 0xEE); the undefined 0xDB to 0xDE and 0xFC to 0xFF (private-use
    // characters, refused under MB_ERR_INVALID_CHARS by Wine 8) and 0x81 to
    // 0x84, 0x86 to 0x90, 0x98 to 0x9F (C1 controls).
    {874, Blanks({{0x81, 0x84}, {0x86, 0x90}, {0x98, 0x9F}, {0xD1, 0xD1}, {0xD4, 0xDE}, {0xE7, 0xEE}, {0xFC, 0xFF}})},
    // Hebrew: the points 0xC0 to 0xD2 and the letters and punctuation from
    // 0xD3, right to left; 0xFD and 0xFE are the direction marks, the rest of
    // 0xD9 to 0xFF undefined; C1 controls and the soft hyphen below.
    {1255, Blanks({{0x81, 0x81}, {0x8A, 0x8A}, {0x8C, 0x90}, {0x9A, 0x9A}, {0x9C, 0x9F}, {0xAD, 0xAD}, {0xC0, 0xFF}})},
    // Vietnamese: the five tone marks, which join the vowel before them
    // (0xCC, 0xD2, 0xDE, 0xEC, 0xF2); the letters with marks of their own
    // stay, 0xC3 (A with breve) among them.
    {1258, Blanks({{0x81, 0x81},
                   {0x8A, 0x8A},
                   {0x8D, 0x90},
                   {0x9A, 0x9A},
                   {0x9D, 0x9E},
                   {0xAD, 0xAD},
                   {0xCC, 0xCC},
                   {0xD2, 0xD2},
                   {0xDE, 0xDE},
                   {0xEC, 0xEC},
                   {0xF2, 0xF2}})},
    // Arabic: the letters right to left, the vowel signs 0xF0 to 0xFA
    // between them non-spacing; the zero-width joiners 0x9D and 0x9E and the
    // direction marks; the Latin letters it keeps (0xE0, 0xE2, 0xE7 to 0xEB,
    // ...) stay.
    {1256, Blanks({{0x81, 0x81},
                   {0x8A, 0x8A},
                   {0x8D, 0x90},
                   {0x98, 0x98},
                   {0x9A, 0x9A},
                   {0x9D, 0x9F},
                   {0xAA, 0xAA},
                   {0xAD, 0xAD},
                   {0xBA, 0xBA},
                   {0xBF, 0xD6},
                   {0xD8, 0xDF},
                   {0xE1, 0xE1},
                   {0xE3, 0xE6},
                   {0xEC, 0xED},
                   {0xF0, 0xF3},
                   {0xF5, 0xF6},
                   {0xF8, 0xF8},
                   {0xFA, 0xFA},
                   {0xFD, 0xFF}})},
};

// The stated table of a code page; none for a code page not stated.
inline const HexBlankBytes* StatedBlankBytes(unsigned nCodePage)
{
    for (const CodePageBlanks& stated : kCodePageBlanks)
        if (stated.nCodePage == nCodePage)
            return &stated.blankBytes;
    return nullptr;
}

// The page as its format reads, a field at a time with snprintf.
inline std::optional<std::string> ReferencePage(const uint8_t* pData, uint32_t nSize, uint32_t nOffset,
                                                const HexBlankBytes& blankBytes)
{
    if (pData == nullptr || nOffset > nSize)
        return std::nullopt;
    std::string page;
    for (uint64_t start = nOffset; start < nSize && page.size() < kHexPageLength; start += 16)
    {
        const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(16, nSize - start));
        char field[16];
        std::snprintf(field, sizeof field, "%08X:", static_cast<unsigned>(start));
        page += field;
        for (uint32_t i = 0; i < 16; ++i)
        {
            std::snprintf(field, sizeof field, " %02X", i < count ? pData[start + i] : 0);
            page += i < count ? field : "   ";
        }
        page += '|';
        for (uint32_t i = 0; i < 16; ++i)
        {
            const uint8_t byte = i < count ? pData[start + i] : 0;
            page += i < count && IsPrintableByte(byte) && !blankBytes[byte] ? static_cast<char>(byte) : ' ';
        }
        page += '\n';
    }
    return page;
}

// Which part of a line a character of a page text is in.
inline const char* ColumnOf(std::size_t nIndex)
{
    const std::size_t column = nIndex % kHexLineLength;
    if (column < kHexOffsetColumn)
        return "offset column";
    if (column < kHexCharsStart - kHexSeparator)
        return "hex column";
    if (column < kHexCharsStart)
        return "separator";
    if (column < kHexLineLength - kHexLineFeed)
        return "character column";
    return "line feed";
}

} // namespace hex_page_reference
