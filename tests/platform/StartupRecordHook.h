// A global CBT hook in a DLL of its own, for watching another program's
// start-up from outside: the system loads the DLL into each process whose
// windows the hook sees. In a process whose environment names a record file
// (KAV_STARTUP_RECORD), the hook writes one line there when the first
// dialog window (class #32770) is being created:
//
//     comctl32=1 updown=1
//
// comctl32: comctl32.dll was loaded; updown: msctls_updown32 was a
// registered class. Both are asked as user32 would ask, through the
// process's activation context, so a Common Controls 6 manifest gives the
// same answers for its versioned classes.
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

// What this process has of the common controls at this moment: whether
// comctl32.dll is loaded, and whether msctls_updown32 is a registered class.
// Also for the framework's own test of the moment it registers them: user32
// and kernel32 alone, so that a test exe that must not import comctl32 can
// use it.
struct CommonControlsState
{
    bool bComctlLoaded;
    bool bUpDownRegistered;
};

inline CommonControlsState CommonControlsNow()
{
    // Wine's user32 loads comctl32 itself when asked about one of its
    // classes, so the class is asked about only once the DLL is loaded.
    const bool bLoaded = ::GetModuleHandleA("comctl32.dll") != nullptr;
    WNDCLASSEXA info{};
    info.cbSize = sizeof info;
    return {bLoaded, bLoaded && ::GetClassInfoExA(::GetModuleHandleA(nullptr), "msctls_updown32", &info) != FALSE};
}

// The hook for every thread of the desktop, or null (GetLastError tells why).
KAV_STARTUP_RECORD_API HHOOK InstallStartupRecord();
KAV_STARTUP_RECORD_API void RemoveStartupRecord(HHOOK hHook);
