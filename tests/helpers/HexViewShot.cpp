// What scripts/screenshots.sh takes the hex view's picture of: the main
// dialog over a target process, with "HexView" clicked on the target's image
// as a user would click it. Closing the view (Escape) ends the main dialog
// too; both end by themselves after SECONDS, so that a picture run cut short
// leaves no program behind. Exit code 0 once the view has shown.
//
//   kav_hex_view_shot.exe [SECONDS [BASE]]   (BASE as typed, default 0x00400000)
#include "DialogSteps.h"
#include "TargetProcess.h"
#include "ui/MainDialog.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const DWORD dwShownMs = 1000 * static_cast<DWORD>(argc > 1 ? std::atoi(argv[1]) : 60);
    const char* pszBase = argc > 2 ? argv[2] : "0x00400000";
    TargetProcess target;
    if (!target.IsReady())
    {
        std::printf("the target is not ready: %s\n", target.Failure().c_str());
        return 1;
    }

    // As the program starts: its resources name the icon.
    CWinApp app;
    app.m_hInstance = ::GetModuleHandleA(nullptr);
    MainDialog dialog;
    app.m_pMainWnd = &dialog;

    const DWORD dwStart = ::GetTickCount();
    const auto Over = [&] { return ::GetTickCount() - dwStart >= dwShownMs; };
    HWND hView = nullptr;
    DialogSteps steps(dwShownMs + kWaitBoundMs);
    steps.Until([&] { return dialog.m_hWnd != nullptr && ::IsWindowVisible(dialog.m_hWnd); })
        .Then([&] {
            dialog.m_cbProcess.ResetContent();
            dialog.m_cbProcess.AddString(target.EntryText().c_str());
            dialog.m_cbProcess.SetCurSel(0);
            dialog.SetDlgItemText(IDC_BASE, pszBase);
            ::PostMessageA(dialog.GetDlgItem(IDC_HEXVIEW), BM_CLICK, 0, 0);
        })
        // These run inside the view's own modal loop, then in the main
        // dialog's once the view has closed.
        .Until([&] {
            hView = FindShownDialog(dialog.m_hWnd);
            return hView != nullptr || Over();
        })
        .Until([&] { return !::IsWindow(hView) || Over(); })
        .Then([] { EndAllDialogs(IDCANCEL); });
    dialog.DoModal();
    if (hView == nullptr)
        std::printf("the hex view never showed\n");
    return steps.Finished() && hView != nullptr ? 0 : 1;
}
