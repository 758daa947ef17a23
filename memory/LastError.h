// The system's message text for the last error, as the status line shows it
// after a failed read.
#pragma once

#include <cstddef>

// The area a system text is written into: 255 characters and the terminator.
constexpr size_t kSystemTextSize = 256;

// Writes the system's message text for the calling thread's last error code
// into `szText`, carriage return and line feed included. A text of more than
// 255 characters keeps its first 255. When the system has no text for the code
// the area is left as the caller set it, so the caller puts an empty text there
// first. Call it directly after the failing call: anything in between may
// change the last error.
void FormatLastError(char (&szText)[kSystemTextSize]);

// The copy step of FormatLastError, apart so that texts longer than any the
// system has can be given to it: copies `pszSource` into `szText`, at most 255
// characters, always terminated.
void CopyMessageText(const char* pszSource, char (&szText)[kSystemTextSize]);
