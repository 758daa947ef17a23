#include "MainDialogRun.h"

#include "ProgramTexts.h"

INT_PTR RunAsMainWindow(MainDialog& dialog)
{
    // The window clears the pointer as it goes; a dialog that never came up
    // leaves it behind.
    CWinApp* pApp = CWinApp::Current();
    pApp->m_pMainWnd = &dialog;
    const INT_PTR nResult = dialog.DoModal();
    if (pApp->m_pMainWnd == &dialog)
        pApp->m_pMainWnd = nullptr;
    return nResult;
}

bool RunMainDialog(MainDialog& dialog, DialogSteps& steps)
{
    // Queued behind the caller's steps, so they get their turn before this ends the modal loop and
    // lets DoModal return.
    steps.Then([&dialog] { dialog.EndDialog(IDCANCEL); });
    RunAsMainWindow(dialog);
    return steps.Finished();
}

std::string CommandProcesses::Failure() const
{
    // Checked first, so when both processes are missing only the target's failure is reported.
    if (!target.IsReady())
        return "the target helper: " + target.Failure();
    return ended.dwId == 0 ? "an ended process: " + ended.failure : std::string();
}

void SetProcessEntries(MainDialog& dialog, const std::vector<std::string>& entries, int nSelect)
{
    dialog.m_cbProcess.ResetContent();
    for (const std::string& entry : entries)
        dialog.m_cbProcess.AddString(entry.c_str());
    dialog.m_cbProcess.SetCurSel(nSelect);
}

void SelectLargeBlock(MainDialog& dialog, const TargetProcess& target)
{
    // The single entry sits at index 0, which the default nSelect selects.
    SetProcessEntries(dialog, {target.EntryText()});
    dialog.SetDlgItemText(IDC_BASE, HexText(target.LargeBase()).c_str());
    dialog.SetDlgItemText(IDC_SIZE, HexText(target.LargeSize()).c_str());
}

std::string StatusText(const MainDialog& dialog)
{
    return WindowText(dialog.GetDlgItem(IDC_STATUS));
}
