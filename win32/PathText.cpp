#include "win32/PathText.h"

#include <windows.h>

namespace
{

// Only where a character starts.
bool IsSeparator(char ch)
{
    return ch == '\\' || ch == '/';
}

} // namespace

size_t AfterLastSeparator(std::string_view path)
{
    size_t nAfter = 0;
    for (size_t i = 0; i < path.size();)
    {
        const char ch = path[i];
        if (IsSeparator(ch))
            nAfter = i + 1;
        // A lead byte at the very end has no second byte: it stands alone.
        i += ::IsDBCSLeadByte(static_cast<BYTE>(ch)) && i + 1 < path.size() ? 2 : 1;
    }
    return nAfter;
}

bool EndsInSeparator(std::string_view path)
{
    return !path.empty() && AfterLastSeparator(path) == path.size();
}

std::string InFolder(std::string folder, const char* pszName)
{
    if (!EndsInSeparator(folder))
        folder += '\\';
    return folder + pszName;
}

bool IsAbsolutePath(std::string_view path)
{
    // The first two bytes are read only as ASCII (a drive letter and ":", or
    // "\\"), which no lead byte is, so the third starts a character.
    if (path.size() < 3)
        return false;
    const char chDrive = static_cast<char>(path[0] | 0x20);
    if (chDrive >= 'a' && chDrive <= 'z' && path[1] == ':')
        return IsSeparator(path[2]);
    return path[0] == '\\' && path[1] == '\\' && path[2] != '\\';
}
