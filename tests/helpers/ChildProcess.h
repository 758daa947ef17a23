// Starting a program as a process of its own, and ending it again, for the
// helpers and tests that run other programs (the target helper, the built
// Kavoster.exe, a copy of a test exe).
#pragma once

#include "Waits.h"
#include "platform/Handle.h"

#include <windows.h>

#include <string>

struct StartedProcess
{
    ProcessHandle hProcess; // null when the program could not be started
    DWORD dwId = 0;
};

// Starts `commandLine` (the program's path first, quoted where it holds a
// blank) in `folder`, or in this process's current folder when that is
// empty, with this process's environment. When it cannot, the handle is
// null and `failure` says "cannot start COMMAND LINE, error N".
StartedProcess StartProcess(const std::string& commandLine, const std::string& folder, std::string& failure);

// The same for a command line in UTF-16, as for a program whose path the
// ANSI code page cannot spell.
StartedProcess StartProcess(const std::wstring& commandLine, const std::string& folder, std::string& failure);

// Waits dwWaitMs (0: not at all) for the process to end, ends it with
// nExitCode when it has not, and waits for that, bounded. False when it had
// to be ended.
bool WaitOrEnd(HANDLE hProcess, DWORD dwWaitMs = kWaitBoundMs, UINT nExitCode = 1);
