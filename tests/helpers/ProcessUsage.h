// What this process holds, for tests that check that nothing leaks.
#pragma once

#include <cstddef>
#include <cstdint>

// The number of handle values that name an open object. Wine's
// GetProcessHandleCount always reports 0, so each candidate value is asked
// about instead; handle values are small multiples of 4.
unsigned CountOpenHandles();

// Bytes of private memory committed in this process. Large heap blocks are
// committed when they are allocated and given back when they are freed, so a
// leaked large buffer shows here at once, touched or not.
uint64_t CommittedPrivateBytes();

// Blocks in use on every heap of the process (the C runtime's among them):
// a block that something allocated and never freed shows here.
size_t CountHeapBlocks();
