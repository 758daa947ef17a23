// The application object: it runs the main dialog and, when that closes,
// ends the program. There is no frame window and no message loop of its own.
#pragma once

#include "platform/Framework.h"

class ViewerApp : public CWinApp
{
public:
    ViewerApp();
    ~ViewerApp() override;

    // Runs the main dialog from start to end; always FALSE, so the program
    // ends when the dialog closes.
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

// The program's one application object.
extern ViewerApp g_app;
