// What this process has of the common controls at this moment: whether
// comctl32.dll is loaded, and whether msctls_updown32 is a registered class.
// For the start-up record that a hook writes inside Kavoster.exe
// (StartupRecordHook.h) and for the framework's own test of the moment it
// registers them: user32 and kernel32 alone, so that a test exe that must
// not import comctl32 can use it.
#pragma once

#include <windows.h>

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
