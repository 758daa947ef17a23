#pragma once

// The text of one page of the hex view: up to 32 lines of 16 bytes, each
// line its block offset, the bytes in hexadecimal and the bytes as
// characters. No window code: the hex view window puts the text into its
// page control.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

inline constexpr uint32_t kHexPageLines = 32;
inline constexpr uint32_t kHexLineBytes = 16;

// A line is the sum of its columns; the buffer sizes below follow from it.
inline constexpr std::size_t kHexOffsetColumn = 9; // "%08X:"
inline constexpr std::size_t kHexByteColumn = 3;   // " %02X", once per byte
inline constexpr std::size_t kHexSeparator = 1;    // "|"
inline constexpr std::size_t kHexCharColumn = 1;   // one character per byte
inline constexpr std::size_t kHexLineFeed = 1;     // "\n"
inline constexpr std::size_t kHexCharsStart = kHexOffsetColumn + kHexLineBytes * kHexByteColumn + kHexSeparator;
inline constexpr std::size_t kHexLineLength = kHexCharsStart + kHexLineBytes * kHexCharColumn + kHexLineFeed;
inline constexpr std::size_t kHexPageLength = kHexPageLines * kHexLineLength;
static_assert(kHexCharsStart == 58);
static_assert(kHexLineLength == 75);
static_assert(kHexPageLength == 2400);

// Whether the byte shows as itself in the character column; a blank stands
// in for the others (control characters and the two quotes).
constexpr bool IsPrintableByte(uint8_t byte)
{
    return byte >= 0x20 && byte != '"' && byte != '\'';
}

// One flag for each byte value: set for a byte that the character column
// shows as a blank although IsPrintableByte accepts it, because on the
// system's ANSI code page it would not fill one cell of its own. A lead byte
// pairs with the byte after it, so shown as itself it would swallow its
// neighbour or the line feed; a non-spacing mark joins the cell before it; a
// right-to-left character reorders the column; a byte without a character
// of its own becomes whatever the system puts in its place, or nothing. The
// Windows side builds the table from the code page; none is set where every
// byte is a spacing, left-to-right character of its own.
using HexBlankBytes = std::array<bool, 256>;
inline constexpr HexBlankBytes kNoBlankBytes{};

// The lead bytes of ranges as the system describes a code page's: pairs of
// first and last byte, both included, up to a pair of zeros or nCount bytes.
HexBlankBytes LeadBytesFromRanges(const uint8_t* pRanges, std::size_t nCount);

// The page that starts at nOffset of the nSize bytes at pData. No page
// (std::nullopt) for a null pData or an offset past the end; the empty text
// for an offset at the end. Reads nothing at or beyond nSize.
std::optional<std::string> FormatHexPage(const uint8_t* pData, uint32_t nSize, uint32_t nOffset,
                                         const HexBlankBytes& blankBytes = kNoBlankBytes);
