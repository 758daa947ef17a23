// What scripts/screenshots.sh takes the hex view's picture of: the main
// dialog over a target process, with "HexView" clicked on the target's image
// as a user would click it. The windows stay until closed (Escape), or end
// by themselves after SECONDS, so that a picture run cut short leaves no
// program behind.
//
//   hex_view_shot.exe [SECONDS [BASE]]   (BASE as typed, default 0x00400000)
#include "TargetProcess.h"
#include "ui/MainDialog.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

CWinApp g_app;
MainDialog* g_pDialog = nullptr;
TargetProcess* g_pTarget = nullptr;
UINT g_nSeconds = 60;
const char* g_pszBase = "0x00400000";

BOOL CALLBACK EndDialogs(HWND hWnd, LPARAM)
{
    char szClass[16] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    if (std::string(szClass) == "#32770")
        ::EndDialog(hWnd, IDCANCEL);
    return TRUE;
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR nId, DWORD)
{
    ::KillTimer(nullptr, nId);
    static bool s_bOpened = false;
    if (s_bOpened)
    {
        ::EnumThreadWindows(::GetCurrentThreadId(), &EndDialogs, 0);
        return;
    }
    s_bOpened = true;
    g_app.m_pMainWnd = g_pDialog;
    g_pDialog->m_cbProcess.ResetContent();
    g_pDialog->m_cbProcess.AddString(g_pTarget->EntryText().c_str());
    g_pDialog->m_cbProcess.SetCurSel(0);
    g_pDialog->SetDlgItemText(IDC_BASE, g_pszBase);
    ::PostMessageA(g_pDialog->GetDlgItem(IDC_HEXVIEW), BM_CLICK, 0, 0);
    ::SetTimer(nullptr, 0, g_nSeconds * 1000, &OnTimer);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        g_nSeconds = static_cast<UINT>(std::atoi(argv[1]));
    if (argc > 2)
        g_pszBase = argv[2];
    TargetProcess target;
    if (!target.IsReady())
    {
        std::printf("the target is not ready: %s\n", target.Failure().c_str());
        return 1;
    }
    MainDialog dialog;
    g_pDialog = &dialog;
    g_pTarget = &target;
    ::SetTimer(nullptr, 0, 200, &OnTimer);
    dialog.DoModal();
    return 0;
}
