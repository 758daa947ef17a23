// An identifier that names a process which has ended.
#pragma once

#include <windows.h>

#include <string>

// Starts kav_exit_at_once.exe, waits until it has ended and until its
// identifier can no longer be opened (Wine keeps an ended process openable for
// a short while), and returns that identifier; 0 with the reason in `failure`
// when that does not happen within kWaitBoundMs (Waits.h).
DWORD EndedProcessId(std::string& failure);

// The same as a process list entry names it, with a name of its own.
struct EndedEntry
{
    DWORD dwId = 0;      // 0 when no ended process could be had
    std::string text;    // "0x%08X - gone.exe"
    std::string failure; // why not, for a test's failure text
};
EndedEntry EndedProcessEntry();
