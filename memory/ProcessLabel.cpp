#include "memory/ProcessLabel.h"

#include "memory/HexValue.h"

#include <cstdio>

std::string FormatProcessLabel(uint32_t dwProcessId, const char* pszExeFile)
{
    char szLabel[kMaxProcessLabelLength + 1];
    // The precision keeps the read inside a process entry's name array even
    // when the name fills it without a terminator.
    const int length = std::snprintf(szLabel, sizeof szLabel, "0x%08X - %.*s", static_cast<unsigned int>(dwProcessId),
                                     static_cast<int>(kMaxExeFileLength), pszExeFile != nullptr ? pszExeFile : "");
    if (length < 0)
        return std::string();
    return std::string(szLabel, static_cast<std::size_t>(length));
}

bool ParseProcessLabel(const char* pszLabel, uint32_t& dwProcessId)
{
    if (pszLabel == nullptr || *pszLabel == '\0')
        return false;
    return ParseHexValue(pszLabel, dwProcessId);
}
