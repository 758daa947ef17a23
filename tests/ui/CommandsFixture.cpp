#include "CommandsFixture.h"

#include "FieldTexts.h"

namespace {

// The framework's application object: the main window of every test's
// dialog, the owner of what it opens.
CWinApp g_app;

} // namespace

bool RunMainDialog(MainDialog& dialog, DialogSteps& steps)
{
    steps.Then([&dialog] { dialog.EndDialog(IDCANCEL); });
    // As the program runs it. The window clears the pointer as it goes; a
    // dialog that never came up leaves it behind.
    CWinApp* pApp = CWinApp::Current();
    pApp->m_pMainWnd = &dialog;
    dialog.DoModal();
    if (pApp->m_pMainWnd == &dialog)
        pApp->m_pMainWnd = nullptr;
    return steps.Finished();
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
    SetProcessEntries(dialog, {target.EntryText()});
    dialog.SetDlgItemText(IDC_BASE, HexText(target.LargeBase()).c_str());
    dialog.SetDlgItemText(IDC_SIZE, HexText(target.LargeSize()).c_str());
}

std::string StatusText(const MainDialog& dialog)
{
    return WindowText(dialog.GetDlgItem(IDC_STATUS));
}

CurrentFolder::CurrentFolder(const std::string& path)
{
    char szSaved[MAX_PATH] = {};
    ::GetCurrentDirectoryA(MAX_PATH, szSaved);
    m_strSaved = szSaved;
    ::SetCurrentDirectoryA(path.c_str());
}

CurrentFolder::~CurrentFolder()
{
    ::SetCurrentDirectoryA(m_strSaved.c_str());
}
