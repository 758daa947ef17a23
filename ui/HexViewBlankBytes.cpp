#include "ui/HexViewBlankBytes.h"

namespace
{

constexpr unsigned kFirstNonAsciiByte = 0x80;

// Whether the one character that a byte converts to fills no cell of its
// own, left to right: the system's stand-in for a byte that the code page
// leaves undefined (the replacement character or a private-use one), a
// control or format character (those of the C1 range, the zero-width joiners
// and direction marks, the soft hyphen), a mark that joins the cell before
// it, or a character that the bidirectional layout moves.
bool TakesNoCellOfItsOwn(wchar_t character)
{
    if (character == 0xFFFD || (character >= 0xE000 && character <= 0xF8FF))
        return true;
    WORD type1 = 0;
    WORD type2 = 0;
    WORD type3 = 0;
    if (!::GetStringTypeW(CT_CTYPE1, &character, 1, &type1) || !::GetStringTypeW(CT_CTYPE2, &character, 1, &type2) ||
        !::GetStringTypeW(CT_CTYPE3, &character, 1, &type3))
        return false;
    // The system types letters that carry a mark, or a stroke, as
    // non-spacing too ("\xC0" and "\xD8" of 1252, A with grave and O with
    // stroke); they are left to right, where a mark has no direction of its
    // own.
    const bool bMark = (type3 & C3_NONSPACING) != 0 && type2 != C2_LEFTTORIGHT;
    return (type1 & C1_CNTRL) != 0 || bMark || type2 == C2_RIGHTTOLEFT || type2 == C2_ARABICNUMBER;
}

// Namespace-scope and constant-initialised, so that no guard runs: the
// first caller to move the state from 0 builds the table, any other waits
// for 2.
HexBlankBytes s_ansiBlankBytes{};
LONG s_nAnsiState = 0; // 0 none, 1 being built, 2 built

} // namespace

HexBlankBytes BlankBytesOfCodePage(UINT nCodePage)
{
    CPINFO info{};
    if (!::GetCPInfo(nCodePage, &info))
        return kNoBlankBytes;
    HexBlankBytes blankBytes = LeadBytesFromRanges(info.LeadByte, sizeof info.LeadByte);
    // Below 0x80 every ANSI code page is ASCII, whose characters from 0x20
    // each fill a cell, 0x7F as the font's box for it.
    for (unsigned value = kFirstNonAsciiByte; value < blankBytes.size(); ++value)
    {
        if (blankBytes[value] || info.MaxCharSize > 2)
        {
            blankBytes[value] = true;
            continue;
        }
        const char byte = static_cast<char>(value);
        // Room for two units, so that a byte which gives more than one is
        // told from one which gives none.
        wchar_t converted[2] = {};
        const int nUnits = ::MultiByteToWideChar(nCodePage, MB_ERR_INVALID_CHARS, &byte, 1, converted, 2);
        blankBytes[value] = nUnits != 1 || TakesNoCellOfItsOwn(converted[0]);
    }
    return blankBytes;
}

const HexBlankBytes& AnsiBlankBytes()
{
    if (::InterlockedCompareExchange(&s_nAnsiState, 1, 0) == 0)
    {
        s_ansiBlankBytes = BlankBytesOfCodePage(CP_ACP);
        ::InterlockedExchange(&s_nAnsiState, 2);
    }
    else
    {
        while (::InterlockedCompareExchange(&s_nAnsiState, 2, 2) != 2)
            ::Sleep(0);
    }
    return s_ansiBlankBytes;
}
