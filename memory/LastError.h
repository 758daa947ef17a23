// The copy step of FormatLastError, apart so that texts longer than any the
// system has can be given to it.
#pragma once

// Copies `pszSource` into `szText`: at most 255 characters, always terminated.
void CopyMessageText(const char* pszSource, char (&szText)[256]);
