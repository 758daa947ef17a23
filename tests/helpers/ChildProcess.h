// Other programs run as processes of their own, for the helpers and tests
// that run them (the target helper, the built Kavoster.exe, a copy of a test
// exe): where the helper exes are, starting a program and ending it again,
// the events the tests signal their helpers with, and the identifier of a
// process that has ended.
#pragma once

#include "Waits.h"
#include "win32/Handle.h"

#include <windows.h>

#include <string>

// A path of the build tree as Windows names it. A cross build on Linux knows
// the tree by its Unix path, which Wine reaches through drive Z:; a Windows
// path comes back unchanged.
std::string WindowsPath(std::string path);

// The Windows path of a helper exe from this folder, e.g. "kav_target.exe".
std::string HelperPath(const char* pszExeName);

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

// The owner of an event handle. The program itself makes no event; the tests
// signal their helper processes with them.
using EventHandle = UniqueOwner<NullHandleTraits>;

// Starts kav_exit_at_once.exe, waits until it has ended and until its
// identifier can no longer be opened (Wine keeps an ended process openable for
// a short while), and returns that identifier; 0 with the reason in `failure`
// when that does not happen within kWaitBoundMs.
DWORD EndedProcessId(std::string& failure);

// The same as a process list entry names it, with a name of its own.
struct EndedEntry
{
    DWORD dwId = 0;      // 0 when no ended process could be had
    std::string text;    // "0x%08X - gone.exe"
    std::string failure; // why not, for a test's failure text
};
EndedEntry EndedProcessEntry();
