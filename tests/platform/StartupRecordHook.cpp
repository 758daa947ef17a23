#define KAV_STARTUP_RECORD_DLL
#include "StartupRecordHook.h"

namespace
{

HMODULE g_hModule = nullptr;
// Each process that loads the DLL records once.
bool g_bRecorded = false;

void Record(const char* pszPath)
{
    // Wine's user32 loads comctl32 itself when asked about one of its
    // classes, so the class is asked about only once the DLL is loaded.
    const bool bLoaded = ::GetModuleHandleA("comctl32.dll") != nullptr;
    WNDCLASSEXA info{};
    info.cbSize = sizeof info;
    const bool bRegistered =
        bLoaded && ::GetClassInfoExA(::GetModuleHandleA(nullptr), "msctls_updown32", &info) != FALSE;

    char szLine[64];
    const int nLength = ::wsprintfA(szLine, "comctl32=%d updown=%d\r\n", bLoaded ? 1 : 0, bRegistered ? 1 : 0);
    const HANDLE hFile =
        ::CreateFileA(pszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return;
    DWORD dwWritten = 0;
    ::WriteFile(hFile, szLine, static_cast<DWORD>(nLength), &dwWritten, nullptr);
    ::CloseHandle(hFile);
}

LRESULT CALLBACK OnCbt(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND && !g_bRecorded)
    {
        char szClass[16] = {};
        ::GetClassNameA(reinterpret_cast<HWND>(wParam), szClass, sizeof szClass);
        char szPath[MAX_PATH] = {};
        const DWORD nLength = ::GetEnvironmentVariableA(kStartupRecordVariable, szPath, MAX_PATH);
        // A length of 0 means the variable is unset or empty, and MAX_PATH or more that the path
        // did not fit. A longer class name is cut to 15 characters, so it cannot match by
        // accident.
        if (::lstrcmpA(szClass, "#32770") == 0 && nLength > 0 && nLength < MAX_PATH)
        {
            // Set before the write, so a file that cannot be opened is not tried again.
            g_bRecorded = true;
            Record(szPath);
        }
    }
    // A nonzero result would stop the window's creation, so the answer is left to the next hook.
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH)
    {
        g_hModule = hInstance;
        ::DisableThreadLibraryCalls(hInstance);
    }
    return TRUE;
}

HHOOK InstallStartupRecord()
{
    return ::SetWindowsHookExA(WH_CBT, &OnCbt, g_hModule, 0);
}

void RemoveStartupRecord(HHOOK hHook)
{
    ::UnhookWindowsHookEx(hHook);
}
