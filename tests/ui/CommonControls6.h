// Which comctl32 a process has, for the tests of what Kavoster.exe's
// manifest asks for: Common Controls version 6.
#pragma once

#include <windows.h>

#include <string>

// Empty when hModule is comctl32 version 6, else what it is instead. On
// Windows, version 6 comes from the side-by-side assembly
// Microsoft.Windows.Common-Controls 6.0 (its folder under WinSxS) and its
// DllGetVersion says 6 (6.0 on XP, 6.10 from Vista on). Wine loads it from
// that assembly's folder as well, but every one of its copies says 5.81, so
// there the folder alone tells them apart.
std::string WhyNotCommonControls6(HMODULE hModule);
