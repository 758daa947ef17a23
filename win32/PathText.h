// Paths as texts of the system's ANSI code page, read a character at a time.
// On a double-byte code page the second byte of a character may be 0x5C, the
// byte of "\" (in 932: 表, ソ, 能, 十), without being a separator; only a
// walk from the start of the text tells the two apart.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The offset just past the last separator ("\" or "/") of `path`: where its
// last name starts. 0 when the path has no separator.
size_t AfterLastSeparator(std::string_view path);

// Whether the last character of `path` is a separator.
bool EndsInSeparator(std::string_view path);

// The path of pszName inside `folder`, with one "\" between them unless the
// folder ends in a separator already.
std::string InFolder(std::string folder, const char* pszName);

// Whether `path` starts under a drive's root or a network share ("C:\tools",
// "\\server\share", "\\?\C:\tools"). Anything else ("", ".", "tools",
// "\tools", "C:tools") is taken from the current folder or drive.
bool IsAbsolutePath(std::string_view path);
