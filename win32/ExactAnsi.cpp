#include "win32/ExactAnsi.h"

#include "win32/ExactAnsiFlags.h"

#include <vector>

static_assert(kNoBestFitChars == WC_NO_BEST_FIT_CHARS && kCodePageUtf8 == CP_UTF8);

std::optional<std::string> ExactInCodePage(UINT nCodePage, std::wstring_view text)
{
    if (text.empty())
        return std::string();
    const ExactConversion conversion = ExactConversionFor(nCodePage);
    if (!conversion.m_bTells)
        return std::nullopt;
    BOOL bUsedDefault = FALSE;
    BOOL* pbUsedDefault = conversion.m_bAskUsedDefault ? &bUsedDefault : nullptr;
    const DWORD dwFlags = conversion.m_dwFlags;
    const int cchText = static_cast<int>(text.size());
    const int cbText =
        ::WideCharToMultiByte(nCodePage, dwFlags, text.data(), cchText, nullptr, 0, nullptr, pbUsedDefault);
    if (cbText <= 0 || bUsedDefault)
        return std::nullopt;
    std::string converted(static_cast<size_t>(cbText), '\0');
    if (::WideCharToMultiByte(nCodePage, dwFlags, text.data(), cchText, converted.data(), cbText, nullptr,
                              pbUsedDefault) != cbText ||
        bUsedDefault)
        return std::nullopt;
    return converted;
}

std::optional<std::string> ExactAnsi(std::wstring_view text)
{
    return ExactInCodePage(::GetACP(), text);
}

std::optional<std::string> ExactWindowText(HWND hWnd)
{
    if (hWnd == nullptr)
        return std::string();
    const int cchText = ::GetWindowTextLengthW(hWnd);
    std::vector<wchar_t> text(static_cast<size_t>(cchText) + 1);
    const int cchCopied = ::GetWindowTextW(hWnd, text.data(), cchText + 1);
    return ExactAnsi(std::wstring_view(text.data(), static_cast<size_t>(cchCopied)));
}
