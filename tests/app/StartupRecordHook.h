// A global CBT hook in a DLL of its own, for watching another program's
// start-up from outside: the system loads the DLL into each process whose
// windows the hook sees. In a process whose environment names a record file
// (KAV_STARTUP_RECORD), the hook writes one line there when the first
// dialog window (class #32770) is being created:
//
//     comctl32=1 updown=1 errormode=0x0001
//
// comctl32: comctl32.dll was loaded; updown: msctls_updown32 was a
// registered class. Both are asked as user32 would ask, through the
// process's activation context, so a Common Controls 6 manifest gives the
// same answers for its versioned classes. errormode: the process's error
// mode, under which everything that its dialogs run runs.
//
// To use: InstallStartupRecord before starting the program, with the
// variable set in the environment the program inherits, and
// RemoveStartupRecord once it has shown its dialog.
#pragma once

#include <windows.h>

#ifdef KAV_STARTUP_RECORD_DLL
#define KAV_STARTUP_RECORD_API extern "C" __declspec(dllexport)
#else
#define KAV_STARTUP_RECORD_API extern "C" __declspec(dllimport)
#endif

inline constexpr char kStartupRecordVariable[] = "KAV_STARTUP_RECORD";

// The hook for every thread of the desktop, or null (GetLastError tells why).
KAV_STARTUP_RECORD_API HHOOK InstallStartupRecord();
KAV_STARTUP_RECORD_API void RemoveStartupRecord(HHOOK hHook);
