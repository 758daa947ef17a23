// Paths as texts of the system's ANSI code page, read a character at a time.
// On a double-byte code page the second byte of a character may be 0x5C, the
// byte of "\" (in 932: 表, ソ, 能, 十), without being a separator; only a
// walk from the start of the text tells the two apart.
#pragma once

#include <cstddef>
#include <string_view>

// The offset just past the last separator ("\" or "/") of `path`: where its
// last name starts. 0 when the path has no separator.
size_t AfterLastSeparator(std::string_view path);

// Whether the last character of `path` is a separator.
bool EndsInSeparator(std::string_view path);
