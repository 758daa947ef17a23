// Drives real dialogs of this thread from inside their own modal loops: the
// program's own dialogs, which know nothing of tests.
//
// To use:
//
//     DialogSteps steps;
//     steps.Then([&] { ... post a message, type a key ... })
//          .Until([&] { return FindShownDialog(hMain) != nullptr; })
//          .Then([&] { ... check, then end the dialog ... });
//     dialog.DoModal();
//     EXPECT_TRUE(steps.Finished());   // also checked when `steps` goes
//
// The steps run on a thread timer, so they run in whichever modal loop is
// running (the dialog's, a nested dialog's, a message box's); a step that
// opens a modal loop itself has the steps after it run inside that loop. The
// system hands out a timer message only when nothing posted or typed is
// waiting, so whatever one step posted or typed has been handled when the
// next one runs. A watchdog ends every dialog of the thread if the steps have
// not all run in time, so a broken test fails instead of hanging. One set of
// steps at a time. The dialogs that steps wait for are found with
// UserInput.h, which comes with this header. Below the steps, one dialog
// that they drive for the tests of more than one folder: the framework's own
// message box.
#pragma once

#include "UserInput.h"
#include "Waits.h"
#include "platform/CWinApp.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class DialogSteps
{
public:
    explicit DialogSteps(UINT nWatchdogMs = kWaitBoundMs);
    ~DialogSteps();
    DialogSteps(const DialogSteps&) = delete;
    DialogSteps& operator=(const DialogSteps&) = delete;

    // A step that runs once.
    DialogSteps& Then(std::function<void()> step);
    // A step that runs again on each tick until it gives true.
    DialogSteps& Until(std::function<bool()> step);
    // Runs once if a dialog is still open after the last step, e.g. to end it
    // with a result that the test does not expect. Not a step of its own.
    DialogSteps& Otherwise(std::function<void()> step);

    // Every step has run and the watchdog did not fire.
    bool Finished() const { return m_nNext == m_steps.size() && !m_bTimedOut; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR nTimer, DWORD);
    void RunNext();
    void GiveUp();

    struct Step
    {
        std::function<bool()> pfnRun;
        bool bRepeats;
    };
    std::vector<Step> m_steps;
    std::function<void()> m_otherwise;
    size_t m_nNext = 0;
    bool m_bRepeating = false;
    bool m_bTimedOut = false;
    UINT m_nWatchdogMs;
    UINT_PTR m_nTickTimer = 0;
    UINT_PTR m_nWatchdogTimer = 0;
};

// Ends every dialog (and message box) of this thread, innermost first.
void EndAllDialogs(INT_PTR nResult);

// The framework's own message box as a user meets it: shown by
// CWinApp::ShowMessageBox with no owner, read while it is up and closed with
// its OK button. Its caption is where the user reads the application's name.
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
