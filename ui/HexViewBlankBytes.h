// The bytes that the hex view's character column shows as blanks beyond
// IsPrintableByte's, from what the system says of each byte on a code page.
#pragma once

#include "hexview/HexPage.h"

#include <windows.h>

// The table of nCodePage (CP_ACP for the ANSI code page), asked of the
// system for each byte from 0x80: a lead byte; a byte with no character of
// its own (one that does not convert alone, or converts to more than one
// UTF-16 unit, to the replacement character, to a private-use character or
// to a control); a non-spacing mark; a right-to-left character or Arabic
// number. On a code page whose characters take more than two bytes (UTF-8,
// 65001) every byte from 0x80 is part of a sequence, or of none: all are
// blank. A code page the system does not know has no table.
HexBlankBytes BlankBytesOfCodePage(UINT nCodePage);

// The table of the ANSI code page, which is the process's for its whole
// life: built at the first call, from whichever thread makes it.
const HexBlankBytes& AnsiBlankBytes();
