#pragma once

// Reading of the hexadecimal texts the user types (base, size) and of the
// identifier at the head of a process label. The reading is the one the
// scan format "0x%08X" makes, written out by hand so that it is the same on
// every C runtime.

#include <cstdint>

// The rule in full: "0x" at the very start (a small x, nothing before it);
// then white space, skipped; an optional sign, '+' or '-' ('-' negates
// modulo 2^32: "0x-1" is 0xFFFFFFFF); an optional second "0x" or "0X",
// skipped when a hex digit follows it; then one or more hex digits, of which
// at most eight characters are read, the sign counting as one of them. The
// rest of the text is ignored ("0x12z" reads 0x12). "0X1000", "1000",
// " 0x1000", "0x" and "0xg" are refused.
//
// Accepted: true, and nValue holds the value. Refused (null or empty text,
// no "0x" at the very start, no digit): false, and nValue is left as it was.
bool ParseHexValue(const char* pszText, uint32_t& nValue);
