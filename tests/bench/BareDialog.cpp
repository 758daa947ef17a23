// Not a benchmark: the start-up benchmark's floor. The main dialog's template
// 102, from the program's own resources, made into a modal dialog by the
// system alone: no framework, no process list, no privilege, nothing else
// that the program does before its window shows. OK, Cancel, Escape and the
// close box end it.
//
//   kav_bare_dialog.exe [--common-controls]
//
// With --common-controls it first registers the common controls, as the
// program's framework does before its first dialog, so that the benchmark
// can tell that part of the program's start-up from the rest.
#include "ui/resource.h"

#include <windows.h>
#include <commctrl.h>

#include <cstring>

namespace
{

INT_PTR CALLBACK BareDialogProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM)
{
    if (nMessage == WM_INITDIALOG)
        return TRUE;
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
    // As the program makes its dialogs: a Unicode window from the template.
    return static_cast<int>(::DialogBoxParamW(hInstance, MAKEINTRESOURCEW(IDD_MAIN), nullptr, &BareDialogProc, 0));
}
