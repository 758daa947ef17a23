#pragma once

// Reading of the hexadecimal texts the user types (base, size) and of the
// identifier at the head of a process label. The reading is the one the
// scan format "0x%08X" makes, written out by hand so that it is the same on
// every C runtime.

#include <cstdint>

// Accepted: true, and nValue holds the value. Refused (null or empty text,
// no "0x" at the very start, no digit): false, and nValue is left as it was.
bool ParseHexValue(const char* pszText, uint32_t& nValue);
