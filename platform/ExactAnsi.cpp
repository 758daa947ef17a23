#include "platform/ExactAnsi.h"

#include <vector>

namespace
{

// WC_ERR_INVALID_CHARS, which the headers declare only for Vista and later:
// a UTF-8 ANSI code page exists only on Windows 10, which takes it.
constexpr DWORD kErrorOnInvalidChars = 0x80;

} // namespace

std::optional<std::string> ExactInCodePage(UINT nCodePage, std::wstring_view text)
{
    if (text.empty())
        return std::string();
    // UTF-8 (the ANSI code page that Windows 10 lets a user choose) holds
    // every character, so it has no best fit to refuse, and Windows takes
    // neither WC_NO_BEST_FIT_CHARS nor a used-default flag for it; what it
    // cannot hold is a lone surrogate, which it would write as U+FFFD.
    const bool bUtf8 = nCodePage == CP_UTF8;
    const DWORD dwFlags = bUtf8 ? kErrorOnInvalidChars : WC_NO_BEST_FIT_CHARS;
    BOOL bUsedDefault = FALSE;
    BOOL* pbUsedDefault = bUtf8 ? nullptr : &bUsedDefault;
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
