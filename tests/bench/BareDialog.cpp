// Not a benchmark: the start-up benchmark's floors. The main dialog's
// template 102, from the program's own resources, made into a modal dialog by
// the system alone: no framework, no process list, no privilege, nothing else
// that the program does before its window shows. OK, Cancel, Escape and the
// close box end it.
//
//   kav_bare_dialog.exe [--common-controls] [--icons-and-list]
//
// With --common-controls it first registers the common controls, as the
// program's framework does before its first dialog, so that the benchmark
// can tell that part of the program's start-up from the rest. With
// --icons-and-list the dialog does, with plain system calls, the work that
// the main dialog must do as it opens: it sets the program's icon big and
// small and fills the process list from one snapshot, labelled as the
// program labels it; what Kavoster.exe takes beyond that is its framework's.
#include "memory/ProcessLabel.h"
#include "ui/resource.h"

#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>

#include <cstring>
#include <string>

namespace
{

void SetIconsAndFillList(HWND hWnd)
{
    const HICON hIcon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
    ::SendMessageA(hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(hIcon));
    ::SendMessageA(hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hIcon));

    const HWND hList = ::GetDlgItem(hWnd, IDC_PROCESS);
    const HANDLE hSnapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL bFound = ::Process32First(hSnapshot, &entry); bFound; bFound = ::Process32Next(hSnapshot, &entry))
    {
        if (entry.th32ProcessID == 0)
            continue;
        const std::string label = FormatProcessLabel(entry.th32ProcessID, entry.szExeFile);
        ::SendMessageA(hList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
    }
    ::CloseHandle(hSnapshot);
    ::SendMessageA(hList, CB_SETCURSEL, 0, 0);
}

INT_PTR CALLBACK BareDialogProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_INITDIALOG)
    {
        if (lParam != 0)
            SetIconsAndFillList(hWnd);
        return TRUE;
    }
    if (nMessage == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
    {
        ::EndDialog(hWnd, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR pszCommandLine, int)
{
    if (std::strstr(pszCommandLine, "--common-controls") != nullptr)
    {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&icc);
    }
    const LPARAM bIconsAndList = std::strstr(pszCommandLine, "--icons-and-list") != nullptr;
    // As the program makes its dialogs: a Unicode window from the template.
    return static_cast<int>(
        ::DialogBoxParamW(hInstance, MAKEINTRESOURCEW(IDD_MAIN), nullptr, &BareDialogProc, bIconsAndList));
}
