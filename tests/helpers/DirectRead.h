// What the system itself gives for a range of another process's memory, read
// by the test with one request: the reference that Kavoster's dump files, hex
// pages and error texts are checked against.
#pragma once

#include "ProgramTexts.h"
#include "win32/Handle.h"

#include <windows.h>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

struct DirectRead
{
    bool m_bOpened = false;
    bool m_bOk = false;
    DWORD m_dwError = 0;
    SIZE_T m_cbRead = 0; // what the read reported, also when it failed
    std::vector<unsigned char> m_bytes;
};

inline DirectRead ReadDirectly(DWORD processId, uint32_t base, uint32_t size)
{
    DirectRead result;
    const ProcessHandle process(OpenProcess(PROCESS_VM_READ, FALSE, processId));
    if (!process)
    {
        result.m_dwError = GetLastError();
        return result;
    }
    result.m_bOpened = true;
    try
    {
        result.m_bytes.resize(size);
    }
    catch (const std::exception&)
    {
        // A size no buffer of the test's can hold either.
        result.m_dwError = ERROR_NOT_ENOUGH_MEMORY;
        return result;
    }
    result.m_bOk = ReadProcessMemory(process.get(), reinterpret_cast<LPCVOID>(uintptr_t{base}), result.m_bytes.data(),
                                     size, &result.m_cbRead) != FALSE;
    result.m_dwError = result.m_bOk ? 0 : GetLastError();
    if (!result.m_bOk)
        result.m_bytes.clear();
    return result;
}

// The system's text for an error code, line end included, as FormatMessage gives it.
inline std::string SystemText(DWORD code)
{
    char* pszMessage = nullptr;
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, code,
                   MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&pszMessage), 0, nullptr);
    const LocalMemory message(pszMessage);
    return pszMessage != nullptr ? std::string(pszMessage) : std::string();
}

// Whether the system's texts are in English for this user: only then are
// their words known to a test. Under Wine the language follows the Unix
// locale: LC_ALL=ru_RU.UTF-8 gives Russian words in code page 1251,
// LC_ALL=ja_JP.UTF-8 Japanese ones in 932.
inline bool SystemTextsAreEnglish()
{
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_ENGLISH;
}

// The status line after a read that failed with `code`.
inline std::string ReadErrorStatus(DWORD code)
{
    return kReadFailedHead + SystemText(code);
}

// The status line after a dump of the range that `direct` read: done when
// the system's own read of it succeeded, that read's error text when not.
inline std::string DumpStatusOf(const DirectRead& direct)
{
    return direct.m_bOk ? kDumpDone : ReadErrorStatus(direct.m_dwError);
}
