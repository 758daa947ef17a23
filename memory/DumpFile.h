// Writes a captured block into a named file, as raw bytes, through a view of
// the file mapped into memory.
#pragma once

#include <windows.h>

#include <cstdint>

// Creates or replaces the file pszFileName (relative to the current folder)
// and writes the nSize bytes at pSource into it: the file then holds exactly
// those bytes. 1 when the file was written, 0 when not. A file that was
// created before the write failed is left behind: empty when it could not be
// mapped (a block of no bytes among others), of undefined content when the
// view could not be mapped or filled, or its end could not be set. Writes no
// status text.
int CopyMemoryToFile(const void* pSource, uint32_t nSize, const char* pszFileName);

// The last step of the write: ends the file open as hFile (with write access)
// at exactly nSize bytes, whatever the size. False when the end could not be
// set; the file's length is then as it was.
bool EndFileAt(HANDLE hFile, uint32_t nSize);
