#!/bin/sh
# Kavoster.exe is one standalone file that loads on Windows XP SP3 and every
# later Windows: it may import only DLLs that every Windows system has, never
# a runtime of the toolchain, and from them only functions that the 32-bit
# Windows XP SP3 DLLs export by name. And only DLLs that the loader takes from
# the system whatever lies in the program's folder: the known DLLs of every
# Windows from XP to 11, and comctl32, which the manifest takes from the
# side-by-side store. Any other DLL (version.dll, for one, no known DLL from
# Vista on) would be taken from the program's folder first. A new import
# fails here until someone has checked that XP SP3 exports it and added it to
# the list below.
#   imports-test.sh OBJDUMP KAVOSTER_EXE [--system-dlls-only]
# The shipped exe is the Debian cross build's. A native build with another
# runtime (MSYS2's links winpthreads, which imports Vista's GetTickCount64)
# is checked for its DLLs only.
set -eu
. "$(dirname "$0")/../helpers/objdump-listing.sh"
objdump=$1
exe=$2
dlls_only=${3:-}

# Functions exported by name by the DLLs of 32-bit Windows XP SP3, one
# section a DLL: a DLL is allowed when it has a section here, so only the
# DLLs above have one. Not all of their exports, but what the program, its runtime
# and the framework use or are likely to, each checked against XP SP3.
# Left out on purpose, as XP lacks them: GetTickCount64 and the other
# kernel32 functions new in Vista (InitializeSRWLock, CreateEventExA,
# InitializeCriticalSectionEx, GetFileInformationByHandleEx, ...), and
# comctl32's SetWindowSubclass, which XP's version 5.82 exports by ordinal
# only.
xp_exports() {
    cat <<'EOF'
[advapi32.dll]
AdjustTokenPrivileges GetTokenInformation LookupPrivilegeValueA LookupPrivilegeValueW
OpenProcessToken OpenThreadToken

[comctl32.dll]
InitCommonControls InitCommonControlsEx

[gdi32.dll]
CreateFontIndirectA CreateFontIndirectW CreateSolidBrush DeleteDC DeleteObject ExtTextOutA
ExtTextOutW GetDeviceCaps GetObjectA GetObjectW GetStockObject GetTextExtentPoint32A
GetTextExtentPoint32W GetTextMetricsA GetTextMetricsW SelectObject SetBkColor SetBkMode
SetTextColor TextOutA TextOutW

[kernel32.dll]
AddVectoredExceptionHandler CloseHandle CreateEventA CreateEventW CreateFileA CreateFileW
CreateFileMappingA CreateFileMappingW CreateProcessA CreateProcessW CreateSemaphoreA
CreateSemaphoreW CreateThread CreateToolhelp32Snapshot DeleteCriticalSection DeleteFileA
DuplicateHandle EnterCriticalSection ExitProcess FindResourceA FindResourceExA FindResourceW
FlushViewOfFile FormatMessageA FormatMessageW FreeLibrary GetACP GetCommandLineA GetCPInfo GetCurrentDirectoryA
GetCurrentProcess GetCurrentProcessId GetCurrentThread GetCurrentThreadId
GetEnvironmentVariableA GetEnvironmentVariableW GetExitCodeProcess GetFileAttributesA GetFileSize GetFileType
GetHandleInformation GetLastError GetModuleFileNameA GetModuleFileNameW GetModuleHandleA
GetModuleHandleExA GetModuleHandleW GetProcAddress GetProcessAffinityMask GetProcessHeap
GetStartupInfoA GetStartupInfoW GetStdHandle GetStringTypeW GetSystemDirectoryA GetSystemDirectoryW GetSystemInfo
GetSystemTimeAsFileTime GetThreadContext GetThreadPriority GetTickCount GetVersionExA
GetWindowsDirectoryA GetWindowsDirectoryW HeapAlloc HeapFree HeapReAlloc InitializeCriticalSection
InitializeCriticalSectionAndSpinCount IsDBCSLeadByte IsDBCSLeadByteEx IsDebuggerPresent LeaveCriticalSection
LoadLibraryA LoadLibraryExA LoadLibraryW LoadResource LocalAlloc LocalFree LockResource
MapViewOfFile MultiByteToWideChar OpenProcess OutputDebugStringA Process32First Process32Next
QueryPerformanceCounter QueryPerformanceFrequency RaiseException ReadFile ReadProcessMemory
ReleaseSemaphore RemoveVectoredExceptionHandler ResetEvent ResumeThread SetEndOfFile SetErrorMode SetEvent
SetFilePointer SetLastError SetProcessAffinityMask SetThreadContext SetThreadPriority
SetUnhandledExceptionFilter SizeofResource Sleep SuspendThread TerminateProcess TlsAlloc TlsFree
TlsGetValue TlsSetValue TryEnterCriticalSection UnhandledExceptionFilter UnmapViewOfFile
VirtualAlloc VirtualFree VirtualProtect VirtualQuery VirtualQueryEx WaitForMultipleObjects
WaitForSingleObject WideCharToMultiByte WriteFile lstrcmpiA lstrlenA

[msvcrt.dll]
__getmainargs __initenv __mb_cur_max __p__acmdln __p__commode __p__environ __p__fmode
__set_app_type __setusermatherr __wgetmainargs _amsg_exit _beginthreadex _cexit _close
_endthreadex _errno _initterm _iob _ismbblead _lock _onexit _read _setjmp3 _strdup _ultoa
_unlock _vsnprintf _write abort atexit atoi calloc exit fflush fprintf fputc fputs free
fwrite getenv localeconv longjmp malloc memchr memcmp memcpy memmove memset printf realloc
setlocale signal sprintf sscanf strchr strcmp strcpy strerror strlen strncmp strncpy
strtoul vfprintf wcslen

[user32.dll]
AppendMenuA AppendMenuW BeginPaint CallNextHookEx CallWindowProcA CallWindowProcW ClientToScreen
CreateDialogParamA CreateDialogParamW CreateWindowExA CreateWindowExW DefDlgProcA DefDlgProcW
DefWindowProcA DefWindowProcW DestroyIcon DestroyWindow DialogBoxIndirectParamA
DialogBoxIndirectParamW DialogBoxParamA DialogBoxParamW DispatchMessageA DispatchMessageW
DrawIcon DrawTextA DrawTextW EnableWindow EndDialog EndPaint GetActiveWindow GetAncestor
GetClassNameA GetClassNameW GetClientRect GetDC GetDlgCtrlID GetDlgItem GetDlgItemTextA GetFocus
GetKeyState GetMessageA GetMessageW GetMonitorInfoA GetMonitorInfoW GetParent GetPropA GetPropW
GetSystemMenu GetSystemMetrics GetWindow GetWindowLongA GetWindowLongW GetWindowRect
GetWindowTextA GetWindowTextLengthA GetWindowTextLengthW GetWindowTextW GetWindowThreadProcessId
InSendMessageEx InvalidateRect
IsDialogMessageA IsDialogMessageW IsIconic IsWindow IsWindowEnabled IsWindowUnicode
IsWindowVisible LoadIconA LoadIconW LoadStringA LoadStringW MapDialogRect MessageBoxA
MessageBoxW MonitorFromWindow MoveWindow PeekMessageA PeekMessageW PostMessageA PostMessageW
PostQuitMessage ReleaseDC RemovePropA RemovePropW ScreenToClient SendDlgItemMessageA
SendDlgItemMessageW SendMessageA SendMessageW SetDlgItemTextA SetDlgItemTextW SetFocus
SetForegroundWindow SetPropA SetPropW SetWindowLongA SetWindowLongW SetWindowPos SetWindowTextA
SetWindowTextW SetWindowsHookExW ShowWindow SystemParametersInfoA SystemParametersInfoW TranslateMessage
UnhookWindowsHookEx UpdateWindow ValidateRect wsprintfA wsprintfW

EOF
}

list=$(mktemp)
listing=$(mktemp)
imports=$(mktemp)
trap 'rm -f "$list" "$listing" "$imports"' EXIT
# One "dll function" a line.
xp_exports | awk '/^\[/ { dll = substr($0, 2, length($0) - 2); next } { for (i = 1; i <= NF; i++) print dll, $i }' >"$list"
objdump_listing "$listing" "$objdump" -p "$exe"
import_rows "$listing" >"$imports" || { echo "cannot read the imports of $exe from $objdump's listing"; exit 1; }

status=0
count=0
while read -r dll function; do
    if [ "$function" = - ]; then
        if grep -q "^$dll " "$list"; then
            echo "ok: $dll"
        else
            echo "not a system DLL: $dll"; status=1
        fi
        continue
    fi
    count=$((count + 1))
    [ "$dlls_only" = --system-dlls-only ] && continue
    case $function in
        '#'*) echo "imported by ordinal, which the list cannot vouch for: $dll ${function#\#}"; status=1 ;;
        *) grep -qxF "$dll $function" "$list" || { echo "not on the list of Windows XP SP3 exports: $dll $function"; status=1; } ;;
    esac
done <"$imports"
if [ "$dlls_only" = --system-dlls-only ]; then
    [ $status -ne 0 ] || echo "ok: $count imported functions, all from system DLLs (not checked against XP SP3)"
else
    [ $status -ne 0 ] || echo "ok: all $count imported functions are exported by Windows XP SP3"
fi
exit $status
