// Where the helper exes of the tests are, as Windows names them.
#pragma once

#include <string>

// A path of the build tree as Windows names it. A cross build on Linux knows
// the tree by its Unix path, which Wine reaches through drive Z:; a Windows
// path comes back unchanged.
std::string WindowsPath(std::string path);

// The Windows path of a helper exe from this folder, e.g. "kav_target.exe".
std::string HelperPath(const char* pszExeName);
