// Writes a captured block into a named file, as raw bytes, through a view of
// the file mapped into memory.
#pragma once

#include "memory/ViewCopy.h"

#include <windows.h>

#include <cstdint>

// The call the block is copied into the file's view with; the program always
// uses CopyIntoView. On a full disk Wine fails the file's end as well as the
// copy, so tests hand in a copy of their own to see a failed copy refused
// where the end can still be set.
using ViewCopyStep = bool (*)(void* pView, const void* pSource, uint32_t nSize);

// Creates or replaces the file pszFileName (relative to the current folder)
// and writes the nSize bytes at pSource into it: the file then holds exactly
// those bytes. 1 when the file was written, 0 when not. A file that was
// created before the write failed is left behind: empty when it could not be
// mapped (a block of no bytes among others), of undefined content when the
// view could not be mapped or filled, or its end could not be set. Writes no
// status text.
int CopyMemoryToFile(const void* pSource, uint32_t nSize, const char* pszFileName,
                     ViewCopyStep pfnCopy = &CopyIntoView);

// The last step of the write: ends the file open as hFile (with write access)
// at exactly nSize bytes, whatever the size. False when the end could not be
// set; the file's length is then as it was.
bool EndFileAt(HANDLE hFile, uint32_t nSize);
