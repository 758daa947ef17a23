// An identifier that names a process which has ended.
#pragma once

#include <windows.h>

#include <string>

// Starts kav_exit_at_once.exe, waits until it has ended and until its
// identifier can no longer be opened (Wine keeps an ended process openable for
// a short while), and returns that identifier; 0 with the reason in `failure`
// when that does not happen within a few seconds.
DWORD EndedProcessId(std::string& failure);
