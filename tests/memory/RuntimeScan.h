#pragma once

// The C runtime's own "0x%08X" scan, called from C so that on mingw it is
// msvcrt's sscanf and not the replacement that C++ code gets from mingw's
// ANSI stdio.

#ifdef __cplusplus
extern "C"
{
#endif

    // The count sscanf returns for "0x%08X", and the value it stored.
    int RuntimeScanHex(const char* pszText, unsigned int* pnValue);

#ifdef __cplusplus
}
#endif
