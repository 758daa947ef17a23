#include "CommandsFixture.h"

namespace {

// The framework's application object: the main window of every test's
// dialog, the owner of what it opens.
CWinApp g_app;

} // namespace

bool RunMainDialog(MainDialog& dialog, std::vector<ModalSteps::Step> steps)
{
    steps.insert(steps.begin(), [&dialog] { CWinApp::Current()->m_pMainWnd = &dialog; });
    steps.push_back([&dialog] { dialog.EndDialog(IDCANCEL); });
    ModalSteps running(std::move(steps));
    dialog.DoModal();
    return running.Finished();
}

void SetProcessEntries(MainDialog& dialog, const std::vector<std::string>& entries, int nSelect)
{
    dialog.m_cbProcess.ResetContent();
    for (const std::string& entry : entries)
        dialog.m_cbProcess.AddString(entry.c_str());
    dialog.m_cbProcess.SetCurSel(nSelect);
}

void ClickButton(const MainDialog& dialog, int nId)
{
    ::PostMessageA(dialog.GetDlgItem(nId), BM_CLICK, 0, 0);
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
