// Every block that this test program takes through new carries guard bytes
// after the bytes it asked for, and delete checks them. A buffer one byte
// short of what the system writes into it (the terminator of a text) then
// shows as a count, where the heap beneath would let it pass: Wine's rounds
// each block up and never looks at the slack.
//
// Linked into a test executable, it replaces the program's operator new and
// delete; a test compares the count before and after what it checks, and the
// program's end checks that nothing overran at all.
#pragma once

#include <cstddef>

// Blocks given back with a guard byte changed, since the program started.
unsigned GuardedHeapOverruns();
// The size that the last such block asked for.
size_t GuardedHeapLastOverrunSize();
