#include "hexview/CharacterCell.h"

namespace
{

// The system types letters that carry a mark, or a stroke, as non-spacing,
// as it types the marks. What tells them apart is that a letter is a letter:
// alphabetic, upper or lower case, left to right; a mark is none of these.
// No one signal is trusted alone, as character data differs between releases
// (a mark typed left to right, a letter left without one of its signals): two
// of the three make a letter.
bool IsLetterWithItsMark(const CharacterTypes& types)
{
    const int nSignals = ((types.m_wType1 & kType1Alpha) != 0 ? 1 : 0) +
                         ((types.m_wType1 & (kType1Upper | kType1Lower)) != 0 ? 1 : 0) +
                         (types.m_wType2 == kType2LeftToRight ? 1 : 0);
    return nSignals >= 2;
}

} // namespace

bool TakesNoCellOfItsOwn(char16_t character, const CharacterTypes& types)
{
    if (character == 0xFFFD || (character >= 0xE000 && character <= 0xF8FF))
        return true;
    const bool bMark = (types.m_wType3 & kType3NonSpacing) != 0 && !IsLetterWithItsMark(types);
    return (types.m_wType1 & kType1Control) != 0 || bMark || types.m_wType2 == kType2RightToLeft ||
           types.m_wType2 == kType2ArabicNumber;
}
