#define KAV_STARTUP_RECORD_DLL
#include "StartupRecordHook.h"

#include "CommonControlsState.h"
#include "win32/Handle.h"

namespace
{

HMODULE g_hModule = nullptr;
// Each process that loads the DLL records once.
bool g_bRecorded = false;

void Record(const char* pszPath)
{
    const CommonControlsState state = CommonControlsNow();
    // Read as Windows XP reads it, by setting a mode: the one before comes back.
    const UINT uErrorMode = ::SetErrorMode(0);
    ::SetErrorMode(uErrorMode);
    char szLine[64];
    const int nLength = ::wsprintfA(szLine, "comctl32=%d updown=%d errormode=0x%04X\r\n", state.bComctlLoaded ? 1 : 0,
                                    state.bUpDownRegistered ? 1 : 0, uErrorMode);
    const FileHandle file(
        ::CreateFileA(pszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return;
    DWORD dwWritten = 0;
    ::WriteFile(file.get(), szLine, static_cast<DWORD>(nLength), &dwWritten, nullptr);
}

LRESULT CALLBACK OnCbt(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND && !g_bRecorded)
    {
        char szClass[16] = {};
        ::GetClassNameA(reinterpret_cast<HWND>(wParam), szClass, sizeof szClass);
        char szPath[MAX_PATH] = {};
        const DWORD nLength = ::GetEnvironmentVariableA(kStartupRecordVariable, szPath, MAX_PATH);
        if (::lstrcmpA(szClass, "#32770") == 0 && nLength > 0 && nLength < MAX_PATH)
        {
            g_bRecorded = true;
            Record(szPath);
        }
    }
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
