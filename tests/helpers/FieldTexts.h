// The texts the main dialog's fields take, as the tests write them: a value
// as the base and size fields show it, and an entry of the process list.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// "0x%08X".
inline std::string HexText(uint32_t value)
{
    char szText[16];
    std::snprintf(szText, sizeof(szText), "0x%08X", static_cast<unsigned>(value));
    return szText;
}

// "0x%08X - name".
inline std::string EntryText(uint32_t processId, const std::string& exeName)
{
    return HexText(processId) + " - " + exeName;
}
