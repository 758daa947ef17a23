// Whether a test runs under Wine or on Windows itself. Where the two give
// different results, a test asks, and states what each one gives.
#pragma once

#include <windows.h>

#include <string>

// Wine's version, "8.0", or null on Windows: Wine's ntdll exports
// wine_get_version; Windows' has no such export.
inline const char* WineVersion()
{
    using VersionCall = const char*(__cdecl*)();
    const HMODULE hNtdll = GetModuleHandleA("ntdll.dll");
    const auto pfnVersion =
        hNtdll ? reinterpret_cast<VersionCall>(reinterpret_cast<void*>(GetProcAddress(hNtdll, "wine_get_version")))
               : nullptr;
    return pfnVersion ? pfnVersion() : nullptr;
}

inline bool RunsOnWine()
{
    return WineVersion() != nullptr;
}

// The system and the code page a case ran under, for its trace: "code page
// 1252, on Wine".
inline std::string SystemTrace()
{
    return "code page " + std::to_string(::GetACP()) + (RunsOnWine() ? ", on Wine" : ", on Windows");
}
