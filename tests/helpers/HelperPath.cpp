/*
 * Turns build tree paths into Windows paths: "/b/x.exe" becomes "Z:\b\x.exe", while "C:/b" only
 * gets its slashes turned.
 */
#include "HelperPath.h"

std::string WindowsPath(std::string path)
{
    if (!path.empty() && path.front() == '/')
        path.insert(0, "Z:");
    for (char& ch : path)
    {
        if (ch == '/')
            ch = '\\';
    }
    return path;
}

std::string HelperPath(const char* pszExeName)
{
    return WindowsPath(KAV_HELPER_DIR) + '\\' + pszExeName;
}
