#include "platform/SystemPaths.h"

#include <windows.h>

namespace
{

// What the system wrote into a MAX_PATH buffer, given its count. A path that
// does not fit comes back cut off at the capacity, or as the size it needs,
// and the system may leave it unterminated (Windows XP, and Wine today).
std::string Whole(DWORD nLength, const char* pszPath)
{
    return nLength > 0 && nLength < MAX_PATH ? std::string(pszPath, nLength) : std::string();
}

} // namespace

std::string ExecutablePath()
{
    char szPath[MAX_PATH];
    return Whole(::GetModuleFileNameA(nullptr, szPath, MAX_PATH), szPath);
}

std::string SystemFolder()
{
    char szFolder[MAX_PATH];
    return Whole(::GetSystemDirectoryA(szFolder, MAX_PATH), szFolder);
}

std::string WindowsFolder()
{
    char szFolder[MAX_PATH];
    return Whole(::GetWindowsDirectoryA(szFolder, MAX_PATH), szFolder);
}
