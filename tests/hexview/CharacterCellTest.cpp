// Which characters fill a cell of their own, held to the types that Wine 8
// gives each character (measured with GetStringTypeW over the bytes of 1250 to
// 1258, 874, 932 and 936, and an Arabic-Indic digit and the private-use
// characters beside them), and to variants that another release's character
// data could give: the rule must keep every mark blank and every letter that
// carries a mark shown in all of them.
#include <gtest/gtest.h>

#include "hexview/CharacterCell.h"

#include <cstdio>
#include <functional>
#include <string>

namespace
{

enum class Kind {
    Mark,              // joins the cell before it
    LetterWithItsMark, // typed non-spacing, as the marks are
    OtherBlank,        // a control, a format character, right to left, a stand-in
    Shown,
};

struct TypedCharacter
{
    char16_t character;
    CharacterTypes types;
    Kind kind;
};

// Wine's types: marks are non-spacing, neutral in direction and nothing in
// type 1 but defined (0x200); letters with a mark are non-spacing too, and
// alphabetic, cased and left to right.
constexpr TypedCharacter kWineTypes[] = {
    // Vietnamese tone marks (1258), Hebrew points (1255), Arabic vowel signs
    // (1256), Thai vowels and tone marks (874).
    {u'\u0300', {0x0200, 11, 0x0003}, Kind::Mark},
    {u'\u0301', {0x0200, 11, 0x0003}, Kind::Mark},
    {u'\u0323', {0x0200, 11, 0x0003}, Kind::Mark},
    {u'\u05B0', {0x0200, 11, 0x0001}, Kind::Mark},
    {u'\u05BC', {0x0200, 11, 0x0001}, Kind::Mark},
    {u'\u064B', {0x0200, 11, 0x0001}, Kind::Mark},
    {u'\u0652', {0x0200, 11, 0x0001}, Kind::Mark},
    {u'\u0E31', {0x0200, 11, 0x0005}, Kind::Mark},
    {u'\u0E48', {0x0200, 11, 0x0001}, Kind::Mark},
    // A with grave, O with stroke, e with acute, y with diaeresis (1252).
    {u'\u00C0', {0x0301, 1, 0x8003}, Kind::LetterWithItsMark},
    {u'\u00D8', {0x0301, 1, 0x8003}, Kind::LetterWithItsMark},
    {u'\u00E9', {0x0302, 1, 0x8003}, Kind::LetterWithItsMark},
    {u'\u00FF', {0x0302, 1, 0x8003}, Kind::LetterWithItsMark},
    // C1 controls, the soft hyphen, the zero-width joiners and direction
    // marks; Hebrew and Arabic letters and Arabic punctuation; the stand-ins
    // for undefined bytes: 932's 0xA0 and 0xFD to 0xFF on Windows (U+F8F0 to
    // U+F8F3), 874's 0xDB, and the replacement character.
    {u'\u0080', {0x0220, 0, 0x0000}, Kind::OtherBlank},
    {u'\u0081', {0x0220, 0, 0x0000}, Kind::OtherBlank},
    {u'\u00AD', {0x0230, 0, 0x0408}, Kind::OtherBlank},
    {u'\u200C', {0x0220, 0, 0x0000}, Kind::OtherBlank},
    {u'\u200D', {0x0220, 0, 0x0000}, Kind::OtherBlank},
    {u'\u200E', {0x0220, 1, 0x0000}, Kind::OtherBlank},
    {u'\u200F', {0x0220, 2, 0x0000}, Kind::OtherBlank},
    {u'\u05D0', {0x0300, 2, 0x8000}, Kind::OtherBlank},
    {u'\u0627', {0x0300, 2, 0x8000}, Kind::OtherBlank},
    {u'\u061F', {0x0210, 2, 0x0000}, Kind::OtherBlank},
    {u'\u0660', {0x0204, 6, 0x0000}, Kind::OtherBlank},
    {u'\uF8F0', {0x0200, 1, 0x0000}, Kind::OtherBlank},
    {u'\uF8F1', {0x0200, 1, 0x0000}, Kind::OtherBlank},
    {u'\uF8F2', {0x0200, 1, 0x0000}, Kind::OtherBlank},
    {u'\uF8F3', {0x0200, 1, 0x0000}, Kind::OtherBlank},
    {u'\uF8C1', {0x0200, 1, 0x0000}, Kind::OtherBlank},
    {u'\uFFFD', {0x0200, 11, 0x0008}, Kind::OtherBlank},
    // Letters without a mark, the spacing accents, symbols, the no-break
    // space, Thai and half-width katakana letters.
    {u'\u00DF', {0x0302, 1, 0x8000}, Kind::Shown},
    {u'\u0152', {0x0301, 1, 0x8000}, Kind::Shown},
    {u'\u0416', {0x0301, 1, 0x8000}, Kind::Shown},
    {u'\u00AA', {0x0312, 1, 0x8400}, Kind::Shown},
    {u'\u00B4', {0x0210, 11, 0x040A}, Kind::Shown},
    {u'\u02C6', {0x0300, 11, 0x800A}, Kind::Shown},
    {u'\u02DC', {0x0200, 11, 0x040A}, Kind::Shown},
    {u'\u20AC', {0x0200, 5, 0x0008}, Kind::Shown},
    {u'\u00A0', {0x0248, 7, 0x0008}, Kind::Shown},
    {u'\u060C', {0x0210, 7, 0x0000}, Kind::Shown},
    {u'\u0E01', {0x0300, 1, 0x8000}, Kind::Shown},
    {u'\u0E3F', {0x0200, 5, 0x0008}, Kind::Shown},
    {u'\uFF71', {0x0300, 1, 0x8050}, Kind::Shown},
    {u'\uFF9E', {0x0300, 1, 0x8050}, Kind::Shown},
};

std::string Hex(char16_t character)
{
    char szText[16];
    std::snprintf(szText, sizeof szText, "U+%04X", static_cast<unsigned>(character));
    return szText;
}

// Holds the rule to the table with `change` made to the types of every
// character of one kind.
void ExpectTheRuleHolds(Kind changed, const std::function<void(CharacterTypes&)>& change)
{
    for (const TypedCharacter& typed : kWineTypes)
    {
        CharacterTypes types = typed.types;
        if (typed.kind == changed)
            change(types);
        SCOPED_TRACE(Hex(typed.character));
        const bool bBlank = typed.kind == Kind::Mark || typed.kind == Kind::OtherBlank;
        EXPECT_EQ(TakesNoCellOfItsOwn(typed.character, types), bBlank)
            << "types " << std::hex << types.m_wType1 << " " << types.m_wType2 << " " << types.m_wType3;
    }
}

} // namespace

TEST(TakesNoCellOfItsOwn, HoldsToWinesTypes)
{
    ExpectTheRuleHolds(Kind::Shown, [](CharacterTypes&) {});
}

TEST(TakesNoCellOfItsOwn, KeepsMarksBlankWhateverOneOfTheirTypesSays)
{
    const struct
    {
        const char* pszVariant;
        std::function<void(CharacterTypes&)> change;
    } variants[] = {
        {"typed left to right", [](CharacterTypes& t) { t.m_wType2 = kType2LeftToRight; }},
        {"of no direction (C2_NOTAPPLICABLE)", [](CharacterTypes& t) { t.m_wType2 = 0; }},
        {"typed alphabetic", [](CharacterTypes& t) { t.m_wType1 |= kType1Alpha; }},
        {"typed lower case", [](CharacterTypes& t) { t.m_wType1 |= kType1Lower; }},
        {"without C1_DEFINED", [](CharacterTypes& t) { t.m_wType1 = 0; }},
    };
    for (const auto& variant : variants)
    {
        SCOPED_TRACE(variant.pszVariant);
        ExpectTheRuleHolds(Kind::Mark, variant.change);
    }
}

TEST(TakesNoCellOfItsOwn, ShowsLettersWithTheirMarkWhicheverOneOfTheirSignalsIsMissing)
{
    const struct
    {
        const char* pszVariant;
        std::function<void(CharacterTypes&)> change;
    } variants[] = {
        {"not alphabetic", [](CharacterTypes& t) { t.m_wType1 &= ~kType1Alpha; }},
        {"without case", [](CharacterTypes& t) { t.m_wType1 &= ~(kType1Upper | kType1Lower); }},
        {"of no direction (C2_NOTAPPLICABLE)", [](CharacterTypes& t) { t.m_wType2 = 0; }},
        {"neutral in direction", [](CharacterTypes& t) { t.m_wType2 = 11; }},
    };
    for (const auto& variant : variants)
    {
        SCOPED_TRACE(variant.pszVariant);
        ExpectTheRuleHolds(Kind::LetterWithItsMark, variant.change);
    }
}

// Whatever the system says of them: Windows gives 932's undefined bytes those
// characters, where Wine gives none.
TEST(TakesNoCellOfItsOwn, BlanksThePrivateUseAndReplacementCharactersTypedAsPlainLetters)
{
    const CharacterTypes letter{0x0301, kType2LeftToRight, 0x8000};
    for (const char16_t character : {u'\uE000', u'\uF8F0', u'\uF8F1', u'\uF8F2', u'\uF8F3', u'\uF8FF', u'\uFFFD'})
    {
        SCOPED_TRACE(Hex(character));
        EXPECT_TRUE(TakesNoCellOfItsOwn(character, letter));
    }
    for (const char16_t character : {char16_t{0xDFFF}, char16_t{0xF900}, char16_t{0xFFFC}})
    {
        SCOPED_TRACE(Hex(character));
        EXPECT_FALSE(TakesNoCellOfItsOwn(character, letter));
    }
}
