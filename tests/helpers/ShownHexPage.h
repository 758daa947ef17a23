// The page text as the hex view shows it on the running system: the lead
// bytes of its ANSI code page blank (none on a single-byte code page). The
// lead bytes are asked of the system byte by byte, apart from the program's
// own reading of the code page.
#pragma once

#include "hexview/HexPage.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

inline HexLeadBytes AnsiCodePageLeadBytes()
{
    HexLeadBytes leadBytes{};
    for (unsigned value = 0; value < leadBytes.size(); ++value)
        leadBytes[value] = ::IsDBCSLeadByte(static_cast<BYTE>(value)) != FALSE;
    return leadBytes;
}

inline std::optional<std::string> ShownHexPage(const uint8_t* pData, uint32_t nSize, uint32_t nOffset)
{
    static const HexLeadBytes kLeadBytes = AnsiCodePageLeadBytes();
    return FormatHexPage(pData, nSize, nOffset, kLeadBytes);
}
