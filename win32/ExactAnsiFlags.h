// How a name is converted to a code page so that the conversion tells when a
// character has no form of its own there: per code page, the flags and whether
// the used-default flag is asked for, as Windows takes them. No Windows header,
// so that the host tests hold the choice to a table.
#pragma once

#include <cstdint>

// The conversion's flags by the values the system gives them. The headers
// declare the second only for Vista and later: a UTF-8 ANSI code page exists
// only on Windows 10, which takes it.
inline constexpr uint32_t kNoBestFitChars = 0x00000400;      // WC_NO_BEST_FIT_CHARS
inline constexpr uint32_t kErrorOnInvalidChars = 0x00000080; // WC_ERR_INVALID_CHARS

inline constexpr uint32_t kCodePageUtf8 = 65001;

struct ExactConversion
{
    bool m_bTells;          // false: the code page takes nothing that tells, and no name has an exact form
    uint32_t m_dwFlags;     // dwFlags of the conversion
    bool m_bAskUsedDefault; // whether lpUsedDefaultChar is passed
};

// Windows takes neither WC_NO_BEST_FIT_CHARS nor a used-default flag for
// UTF-8, which has no best fit to refuse, as it holds every character: what
// it cannot hold is a lone surrogate, which WC_ERR_INVALID_CHARS refuses.
// Symbol (42), the ISO-2022 pages (50220 to 50229), HZ (52936), GB18030
// (54936), ISCII (57002 to 57011) and UTF-7 (65000) take neither either, and
// no flag that tells instead; none is ever a system's ANSI code page.
constexpr ExactConversion ExactConversionFor(uint32_t nCodePage)
{
    if (nCodePage == kCodePageUtf8)
        return {true, kErrorOnInvalidChars, false};
    const bool bTakesNoFlags = nCodePage == 42 || (nCodePage >= 50220 && nCodePage <= 50229) || nCodePage == 52936 ||
                               nCodePage == 54936 || (nCodePage >= 57002 && nCodePage <= 57011) || nCodePage == 65000;
    if (bTakesNoFlags)
        return {false, 0, false};
    return {true, kNoBestFitChars, true};
}
