// The framework's own message box as a user meets it: shown by
// CWinApp::ShowMessageBox with no owner, read while it is up and closed with
// its OK button. Its caption is where the user reads the application's name.
#pragma once

#include "DialogSteps.h"
#include "UserInput.h"
#include "platform/CWinApp.h"

#include <windows.h>

#include <string>

struct ShownMessageBox
{
    int nResult = 0;
    std::string caption;
};

inline ShownMessageBox ShowFrameworkMessageBox(const char* pszText)
{
    ShownMessageBox shown;
    DialogSteps steps;
    steps.Until([] { return FindShownDialog(nullptr, kMessageBoxTextId) != nullptr; }).Then([&] {
        const HWND hBox = FindShownDialog(nullptr, kMessageBoxTextId);
        shown.caption = WindowText(hBox);
        ::PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    shown.nResult = CWinApp::ShowMessageBox(nullptr, pszText, MB_OK);
    return shown;
}
