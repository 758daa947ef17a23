#include "memory/LastError.h"

#include "win32/Handle.h"

#include <windows.h>

#include <cstring>

void CopyMessageText(const char* pszSource, char (&szText)[kSystemTextSize])
{
    // A longer text keeps its beginning: the reason comes first in every
    // system message, and the area must never be overrun.
    const size_t cchCopy = strnlen(pszSource, sizeof(szText) - 1);
    memcpy(szText, pszSource, cchCopy);
    szText[cchCopy] = '\0';
}

void FormatLastError(char (&szText)[kSystemTextSize])
{
    char* pszMessage = nullptr;
    const DWORD cchMessage =
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, ::GetLastError(),
                         MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&pszMessage), 0, nullptr);
    const LocalMemory message(pszMessage);
    if (cchMessage == 0 || pszMessage == nullptr)
        return;
    CopyMessageText(pszMessage, szText);
}
