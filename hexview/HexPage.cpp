#include "hexview/HexPage.h"

#include <algorithm>
#include <cstdio>

bool IsPrintableByte(uint8_t byte)
{
    return byte >= 0x20 && byte != '"' && byte != '\'';
}

namespace
{

void AppendLine(std::string& page, const uint8_t* pLine, uint32_t nLineStart, uint32_t nCount)
{
    char szLine[kHexLineLength + 1];
    char* p = szLine;
    p += std::snprintf(p, kHexOffsetColumn + 1, "%08X:", static_cast<unsigned int>(nLineStart));
    // A short last line keeps "|" and the characters where a full line has
    // them: three blanks for each missing byte's hex, one for its character.
    for (uint32_t i = 0; i < kHexLineBytes; ++i)
    {
        if (i < nCount)
            p += std::snprintf(p, kHexByteColumn + 1, " %02X", static_cast<unsigned int>(pLine[i]));
        else
            p = std::fill_n(p, kHexByteColumn, ' ');
    }
    *p++ = '|';
    for (uint32_t i = 0; i < kHexLineBytes; ++i)
        *p++ = i < nCount && IsPrintableByte(pLine[i]) ? static_cast<char>(pLine[i]) : ' ';
    *p++ = '\n';
    page.append(szLine, static_cast<std::size_t>(p - szLine));
}

} // namespace

std::optional<std::string> FormatHexPage(const uint8_t* pData, uint32_t nSize, uint32_t nOffset)
{
    if (pData == nullptr || nOffset > nSize)
        return std::nullopt;

    std::string page;
    page.reserve(kHexPageLength);
    uint32_t lineStart = nOffset;
    for (uint32_t line = 0; line < kHexPageLines && lineStart < nSize; ++line)
    {
        const uint32_t remaining = nSize - lineStart;
        AppendLine(page, pData + lineStart, lineStart, std::min(remaining, kHexLineBytes));
        // Stepping past the end of a block that reaches the top of the
        // 32-bit range would wrap to its start.
        if (remaining <= kHexLineBytes)
            break;
        lineStart += kHexLineBytes;
    }
    return page;
}
