// Copying into a mapped view of a file.
//
// A view reports a write that the file system cannot take (its disk is full,
// its device failed) as a fault at the address being written, and the
// process would die of it. CopyIntoView survives that fault.
#pragma once

#include <cstdint>

// Copies nSize bytes from pSource to the view at pView, from the first byte
// to the last. False when the copy stopped at a fault inside the view (the
// view's content is then partial) or could not be guarded at all (among
// others while another thread's copy runs: one copy at a time). A fault
// anywhere else is not ours and goes on to the ordinary handling.
bool CopyIntoView(void* pView, const void* pSource, uint32_t nSize);
