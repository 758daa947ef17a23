// Runs a test's steps inside the modal loops of real dialogs: the program's
// own dialogs, which know nothing of tests.
//
// To use:
//
//     MainDialog dialog;
//     ModalSteps steps({
//         [&] { ... the dialog is open: fill it, post a click ... },
//         [&] { ... runs once the click has been handled, or inside the
//                 modal loop of the window the click opened ... },
//         [&] { dialog.EndDialog(IDCANCEL); }});
//     dialog.DoModal();
//     EXPECT_TRUE(steps.Finished());
//
// The steps run on a thread timer, which any modal loop of the thread hands
// out, nested ones too, and only when no posted or input message is waiting:
// so each step runs once whatever the one before it posted or typed has been
// handled. A watchdog ends every dialog of the thread if the steps have not
// finished within a bound, so a broken test fails instead of hanging.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class ModalSteps
{
public:
    using Step = std::function<void()>;

    explicit ModalSteps(std::vector<Step> steps, UINT nWatchdogMs = 20000);
    ~ModalSteps();
    ModalSteps(const ModalSteps&) = delete;
    ModalSteps& operator=(const ModalSteps&) = delete;

    // Every step has run and the watchdog did not fire.
    bool Finished() const { return m_nNext == m_steps.size() && !m_bTimedOut; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR nId, DWORD);
    void RunNext();

    std::vector<Step> m_steps;
    size_t m_nNext = 0;
    UINT_PTR m_nStepTimer = 0;
    UINT_PTR m_nWatchdog = 0;
    bool m_bTimedOut = false;
};

// The dialog windows (and message boxes) of this thread owned by hOwner, or
// with no owner when hOwner is null. A modal dialog shows itself only once
// its loop first finds nothing to do, so a step may see it still hidden.
std::vector<HWND> OwnedDialogs(HWND hOwner);

// The text of a window or of a dialog's control, as the system gives it.
std::string WindowText(HWND hWnd);

// A key as the keyboard gives it, through the system's input queue, to the
// foreground window.
void TypeKey(UINT vk);
// A left click at a point of the screen, through the system's input queue.
void ClickAt(POINT screenPoint);
