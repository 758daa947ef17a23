// The page text as the hex view shows it on the running system: the bytes
// that its ANSI code page does not show as a cell of their own blank, as
// HexPageReference.h states them for that code page, apart from the
// program's own reading of the code page. For a code page it does not state
// the page has only the lead bytes blank, asked of the system byte by byte,
// and says so once: a page test there fails where the program blanks more.
#pragma once

#include "HexPageReference.h"
#include "hexview/HexPage.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

inline HexBlankBytes AnsiCodePageBlankBytes()
{
    if (const HexBlankBytes* pStated = hex_page_reference::StatedBlankBytes(::GetACP()))
        return *pStated;
    std::fprintf(stderr, "ShownHexPage: no table stated for ANSI code page %u: only its lead bytes are blank\n",
                 ::GetACP());
    HexBlankBytes leadBytes{};
    for (unsigned value = 0; value < leadBytes.size(); ++value)
        leadBytes[value] = ::IsDBCSLeadByte(static_cast<BYTE>(value)) != FALSE;
    return leadBytes;
}

inline std::optional<std::string> ShownHexPage(const uint8_t* pData, uint32_t nSize, uint32_t nOffset)
{
    // Built by the first caller, on the test's main thread.
    static const HexBlankBytes kBlankBytes = AnsiCodePageBlankBytes();
    return FormatHexPage(pData, nSize, nOffset, kBlankBytes);
}
