// Whether a test runs under Wine or on Windows itself. Where the two give
// different results, a test asks, and states what each one gives.
#pragma once

#include <windows.h>

// Wine's ntdll exports wine_get_version; Windows' has no such export.
inline bool RunsOnWine()
{
    const HMODULE hNtdll = GetModuleHandleA("ntdll.dll");
    return hNtdll != nullptr && GetProcAddress(hNtdll, "wine_get_version") != nullptr;
}
