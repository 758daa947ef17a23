#include "app/ViewerApp.h"

#include "ui/MainDialog.h"

ViewerApp g_app;

BEGIN_MESSAGE_MAP(ViewerApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

// No name: the resources hold no title, so the framework names the program
// after its executable.
ViewerApp::ViewerApp() : CWinApp(nullptr)
{
}

ViewerApp::~ViewerApp() = default;

BOOL ViewerApp::InitInstance()
{
    MainDialog dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    return FALSE;
}
