#include "platform/PathText.h"

#include <windows.h>

size_t AfterLastSeparator(std::string_view path)
{
    size_t nAfter = 0;
    for (size_t i = 0; i < path.size();)
    {
        const char ch = path[i];
        if (ch == '\\' || ch == '/')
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
