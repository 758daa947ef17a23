#include "memory/DebugPrivilege.h"

#include "win32/Handle.h"

#include <windows.h>

void EnableDebugPrivilege()
{
    HANDLE hToken = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &hToken))
        return;
    const TokenHandle token(hToken);

    // Zeroed first: should the look-up fail, the adjustment names no privilege
    // and changes nothing.
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    ::LookupPrivilegeValueA(nullptr, "SeDebugPrivilege", &privileges.Privileges[0].Luid);

    // Whether it was granted shows only when the process is opened.
    ::AdjustTokenPrivileges(token.get(), FALSE, &privileges, sizeof(privileges), nullptr, nullptr);
}
