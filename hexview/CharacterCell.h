// Whether a character fills a cell of its own in the hex view's character
// column, decided from the three types that the system's character-type call
// gives it (CT_CTYPE1, CT_CTYPE2, CT_CTYPE3). No window code: the Windows side
// asks the system and passes the answers in.
#pragma once

#include <cstdint>

// The flags of the three types that the rule reads, by the values the system
// gives them.
inline constexpr uint16_t kType1Upper = 0x0001;
inline constexpr uint16_t kType1Lower = 0x0002;
inline constexpr uint16_t kType1Control = 0x0020;
inline constexpr uint16_t kType1Alpha = 0x0100;
inline constexpr uint16_t kType2LeftToRight = 1; // type 2 is one value, not flags
inline constexpr uint16_t kType2RightToLeft = 2;
inline constexpr uint16_t kType2ArabicNumber = 6;
inline constexpr uint16_t kType3NonSpacing = 0x0001;

struct CharacterTypes
{
    uint16_t m_wType1;
    uint16_t m_wType2;
    uint16_t m_wType3;
};

// True for a character that fills no cell of its own, left to right: the
// system's stand-in for a byte that the code page leaves undefined (U+FFFD, a
// private-use character), a control or format character, a mark that joins
// the cell before it, or a character that the bidirectional layout moves.
// A non-spacing letter that carries its mark (A with grave) fills its cell.
bool TakesNoCellOfItsOwn(char16_t character, const CharacterTypes& types);
