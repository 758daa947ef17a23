// The process's error mode, set at start-up: a call that reaches a drive
// without a medium (a search path entry, a typed dump name, on an empty card
// reader or DVD drive) fails as for a missing file, where the system would hold
// it on its "There is no disk in the drive" box until someone answers.
#pragma once

// Adds SEM_FAILCRITICALERRORS to the process's error mode; every other bit
// stays as the process had it.
void FailCriticalErrorsSilently();
