/*
 * Scans hex text through sscanf; the macro must precede stdio.h.
 */
#undef __USE_MINGW_ANSI_STDIO
#define __USE_MINGW_ANSI_STDIO 0
#include "RuntimeScan.h"

#include <stdio.h>

int RuntimeScanHex(const char* pszText, unsigned int* pnValue)
{
    /* Unless this returns 1, *pnValue is left unwritten. */
    return sscanf(pszText, "0x%08X", pnValue);
}
