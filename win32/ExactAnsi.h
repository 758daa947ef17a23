// Names the system gives in UTF-16 (paths, the search path, a typed file
// name), as texts of the ANSI code page: exactly, or not at all. The system's
// own conversion, and every ...A call that hands a name out, puts a look-alike
// in place of a character the code page lacks ("ę" becomes "e", the
// full-width "＼" a real "\" on 1252), which names another file; so a name
// that has no exact form here names no file the ANSI calls can reach.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// `text` in code page nCodePage when every character of it has a form of its
// own there, so that the system reads the bytes back as `text`; nullopt when
// one has none (a character the code page lacks, a lone surrogate), or when
// the code page takes no flag that tells (ExactAnsiFlags.h: GB18030, HZ,
// Symbol, UTF-7, the ISO-2022 and ISCII pages; none is ever a system's ANSI
// code page).
std::optional<std::string> ExactInCodePage(UINT nCodePage, std::wstring_view text);

// The same in the system's ANSI code page.
std::optional<std::string> ExactAnsi(std::wstring_view text);

// The whole text of a window (an edit's typed text), as ExactAnsi gives it;
// the empty text for no window.
std::optional<std::string> ExactWindowText(HWND hWnd);
