#include "ui/HexViewBlankBytes.h"

#include "hexview/CharacterCell.h"
#include "win32/Once.h"

namespace
{

constexpr unsigned kFirstNonAsciiByte = 0x80;

static_assert(kType1Upper == C1_UPPER && kType1Lower == C1_LOWER && kType1Control == C1_CNTRL &&
              kType1Alpha == C1_ALPHA);
static_assert(kType2LeftToRight == C2_LEFTTORIGHT && kType2RightToLeft == C2_RIGHTTOLEFT &&
              kType2ArabicNumber == C2_ARABICNUMBER);
static_assert(kType3NonSpacing == C3_NONSPACING);

// Whether the one character that a byte converts to fills no cell of its
// own, by the system's types of it; one it cannot type counts as untyped.
bool TakesNoCellAsTyped(wchar_t character)
{
    CharacterTypes types{0, 0, 0};
    if (!::GetStringTypeW(CT_CTYPE1, &character, 1, &types.m_wType1) ||
        !::GetStringTypeW(CT_CTYPE2, &character, 1, &types.m_wType2) ||
        !::GetStringTypeW(CT_CTYPE3, &character, 1, &types.m_wType3))
        types = CharacterTypes{0, 0, 0};
    return TakesNoCellOfItsOwn(static_cast<char16_t>(character), types);
}

// Built by the first ask of any thread; the code page does not change while
// the program runs.
HexBlankBytes g_ansiBlankBytes{};
Once g_ansiBlankBytesBuilt;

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
        blankBytes[value] = nUnits != 1 || TakesNoCellAsTyped(converted[0]);
    }
    return blankBytes;
}

const HexBlankBytes& AnsiBlankBytes()
{
    g_ansiBlankBytesBuilt.Run([]() noexcept { g_ansiBlankBytes = BlankBytesOfCodePage(CP_ACP); });
    return g_ansiBlankBytes;
}
