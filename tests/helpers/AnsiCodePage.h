// What the system's ANSI code page does to the program's 8-bit texts. Our
// windows are Unicode: an ANSI text set on one is kept as UTF-16 and read back
// as ANSI, so what comes back is the code page's own round trip. On a
// single-byte code page that is the text as it went in; on a double-byte one
// (932, 936, 949, 950) not always.
#pragma once

#include <windows.h>

#include <string>

inline bool IsDoubleByteCodePage()
{
    CPINFO info{};
    return ::GetCPInfo(CP_ACP, &info) && info.MaxCharSize > 1;
}

// A UTF-16 text in the ANSI code page, as the system gives it to an ANSI
// caller: a character the code page lacks comes out as its best fit, a
// look-alike ("e" for "ę" on 1252), where the code page has one, else as its
// default character.
inline std::string InAnsi(const std::wstring& wide)
{
    if (wide.empty())
        return std::string();
    const int cbText =
        ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(cbText), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), cbText, nullptr, nullptr);
    return text;
}

// An ANSI text in UTF-16, as the system reads it from an ANSI caller.
inline std::wstring InWide(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    const int cchWide = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(cchWide), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), cchWide);
    return wide;
}

// `text` turned into UTF-16 and back with the ANSI code page, as a Unicode
// window keeps and gives it.
inline std::string AnsiRoundTrip(const std::string& text)
{
    return InAnsi(InWide(text));
}
