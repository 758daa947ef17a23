#include "win32/SystemPaths.h"

#include "win32/ExactAnsi.h"

#include <windows.h>

namespace
{

// What the system wrote into a MAX_PATH buffer, given its count, in the ANSI
// code page. A path that does not fit comes back cut off at the capacity, or
// as the size it needs, and the system may leave it unterminated (Windows XP,
// and Wine today). Asked for in UTF-16, since the ...A calls hand a character
// the code page lacks out as a look-alike; and kept to what their buffer of
// MAX_PATH bytes would hold, the size of the records that keep it.
std::string Whole(DWORD nLength, const wchar_t* pszPath)
{
    if (nLength == 0 || nLength >= MAX_PATH)
        return std::string();
    const std::optional<std::string> path = ExactAnsi(std::wstring_view(pszPath, nLength));
    return path && path->size() < MAX_PATH ? *path : std::string();
}

} // namespace

std::string ExecutablePath()
{
    wchar_t szPath[MAX_PATH];
    return Whole(::GetModuleFileNameW(nullptr, szPath, MAX_PATH), szPath);
}

std::string SystemFolder()
{
    wchar_t szFolder[MAX_PATH];
    return Whole(::GetSystemDirectoryW(szFolder, MAX_PATH), szFolder);
}

std::string WindowsFolder()
{
    wchar_t szFolder[MAX_PATH];
    return Whole(::GetWindowsDirectoryW(szFolder, MAX_PATH), szFolder);
}
