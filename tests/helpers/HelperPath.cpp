#include "HelperPath.h"

std::string HelperPath(const char* pszExeName)
{
    // The build tree's own path as CMake knows it. A cross build on Linux
    // gives a Unix path, which Wine reaches through drive Z:.
    std::string path = KAV_HELPER_DIR;
    if (!path.empty() && path.front() == '/')
        path.insert(0, "Z:");
    for (char& ch : path) {
        if (ch == '/')
            ch = '\\';
    }
    return path + '\\' + pszExeName;
}
