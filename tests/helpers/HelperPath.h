// Where the helper exes of the tests are.
#pragma once

#include <string>

// The Windows path of a helper exe from this folder, e.g. "kav_target.exe".
std::string HelperPath(const char* pszExeName);
