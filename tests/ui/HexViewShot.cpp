// Not a test: opens the main dialog over a target process and clicks
// "HexView" on its image at 0x00400000, as a user would, then keeps the hex
// view open for a few seconds so that hex-view-screenshot.sh can take a
// picture of it. Prints the hex view's place on the screen.
//
//   hex_view_shot.exe [SECONDS [BASE]]   (BASE as typed, default 0x00400000)
#include <cstdio>
#include <cstdlib>

#include "TargetProcess.h"
#include "ui/HexViewDialog.h"
#include "ui/MainDialog.h"

namespace
{

CWinApp g_app;
MainDialog* g_pDialog = nullptr;
TargetProcess* g_pTarget = nullptr;
UINT g_nSeconds = 6;
const char* g_pszBase = "0x00400000";

BOOL CALLBACK EndDialogs(HWND hWnd, LPARAM)
{
    char szClass[16] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    if (std::string(szClass) == "#32770")
        ::EndDialog(hWnd, IDCANCEL);
    return TRUE;
}

BOOL CALLBACK PrintView(HWND hWnd, LPARAM)
{
    if (::GetWindow(hWnd, GW_OWNER) != g_pDialog->m_hWnd || !::IsWindowVisible(hWnd))
        return TRUE;
    RECT rect{};
    ::GetWindowRect(hWnd, &rect);
    std::printf("VIEW %ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    std::fflush(stdout);
    return FALSE;
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR nId, DWORD)
{
    ::KillTimer(nullptr, nId);
    static int s_nStep = 0;
    switch (s_nStep++)
    {
    case 0:
        g_app.m_pMainWnd = g_pDialog;
        g_pDialog->m_cbProcess.ResetContent();
        g_pDialog->m_cbProcess.AddString(g_pTarget->EntryText().c_str());
        g_pDialog->m_cbProcess.SetCurSel(0);
        g_pDialog->SetDlgItemText(IDC_BASE, g_pszBase);
        ::PostMessageA(g_pDialog->GetDlgItem(IDC_HEXVIEW), BM_CLICK, 0, 0);
        ::SetTimer(nullptr, 0, 1000, &OnTimer);
        break;
    case 1:
        ::EnumThreadWindows(::GetCurrentThreadId(), &PrintView, 0);
        ::SetTimer(nullptr, 0, g_nSeconds * 1000, &OnTimer);
        break;
    default: ::EnumThreadWindows(::GetCurrentThreadId(), &EndDialogs, 0); break;
    }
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
