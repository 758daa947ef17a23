/*
 * Feeds a list of test callbacks to the thread's timers, so that they run inside whichever message
 * loop is pumping at the time. The constructor publishes the object in g_pRunning and starts two
 * timers with one callback, OnTimer, which tells a step tick from the watchdog's by the timer id.
 * A step tick goes on to RunNext, which takes the next callback and arms the following tick before
 * calling it. The free functions at the end let a step find dialogs, read their text and send
 * input.
 */
#include "ModalSteps.h"

#include <gtest/gtest.h>

namespace {

// One set of steps at a time: the timers find it here.
ModalSteps* g_pRunning = nullptr;

BOOL CALLBACK EndDialogOfThread(HWND hWnd, LPARAM)
{
    char szClass[16] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    // "#32770" is the system's window class for dialogs, message boxes included; the thread's
    // other windows are left alone.
    if (std::string(szClass) == "#32770")
        ::EndDialog(hWnd, -99);
    return TRUE;
}

struct OwnedSearch
{
    HWND hOwner;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectOwned(HWND hWnd, LPARAM lParam)
{
    auto* pSearch = reinterpret_cast<OwnedSearch*>(lParam);
    char szClass[16] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    if (std::string(szClass) == "#32770" && ::GetWindow(hWnd, GW_OWNER) == pSearch->hOwner)
        pSearch->found.push_back(hWnd);
    return TRUE;
}

} // namespace

ModalSteps::ModalSteps(std::vector<Step> steps, UINT nWatchdogMs) : m_steps(std::move(steps))
{
    g_pRunning = this;
    m_nStepTimer = ::SetTimer(nullptr, 0, 1, &ModalSteps::OnTimer);
    m_nWatchdog = ::SetTimer(nullptr, 0, nWatchdogMs, &ModalSteps::OnTimer);
}

ModalSteps::~ModalSteps()
{
    ::KillTimer(nullptr, m_nStepTimer);
    ::KillTimer(nullptr, m_nWatchdog);
    g_pRunning = nullptr;
    // A tick that was already queued must not reach the next test's steps.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {}
}

void CALLBACK ModalSteps::OnTimer(HWND, UINT, UINT_PTR nId, DWORD)
{
    // A timer without a window passes its callback no object, hence the global.
    ModalSteps* pSteps = g_pRunning;
    if (pSteps == nullptr)
        return;
    if (nId == pSteps->m_nWatchdog)
    {
        ::KillTimer(nullptr, pSteps->m_nWatchdog);
        ::KillTimer(nullptr, pSteps->m_nStepTimer);
        // Set before any dialog is ended, so that RunNext starts no further step and Finished()
        // stays false.
        pSteps->m_bTimedOut = true;
        ADD_FAILURE() << "steps not finished in time: step " << pSteps->m_nNext << " of " << pSteps->m_steps.size()
                      << " was running or next";
        ::EnumThreadWindows(::GetCurrentThreadId(), &EndDialogOfThread, 0);
        return;
    }
    if (nId == pSteps->m_nStepTimer)
        pSteps->RunNext();
}

void ModalSteps::RunNext()
{
    ::KillTimer(nullptr, m_nStepTimer);
    // SetTimer repeats until killed, and without a window it gives a new id each time; a stale id
    // must not be matched or killed again.
    m_nStepTimer = 0;
    if (m_nNext >= m_steps.size() || m_bTimedOut)
        return;
    // The index moves on before the call: if step 0 opens a modal window, the nested tick finds
    // m_nNext at 1 and runs step 1 while step 0 is still on the stack.
    const Step step = m_steps[m_nNext++];
    // Armed before the step runs, so that a step which opens a modal window
    // has the next step run inside that window's loop.
    if (m_nNext < m_steps.size())
        m_nStepTimer = ::SetTimer(nullptr, 0, 1, &ModalSteps::OnTimer);
    step();
}

std::vector<HWND> OwnedDialogs(HWND hOwner)
{
    OwnedSearch search{hOwner, {}};
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string WindowText(HWND hWnd)
{
    const int nLength = ::GetWindowTextLengthA(hWnd);
    // One more for the terminator: "OK" gives length 2 and a buffer of 3. The length may be an
    // overestimate, so the count really copied sets the final size.
    std::string text(static_cast<size_t>(nLength) + 1, '\0');
    text.resize(static_cast<size_t>(::GetWindowTextA(hWnd, text.data(), nLength + 1)));
    return text;
}

void TypeKey(UINT vk)
{
    INPUT inputs[2] = {};
    for (INPUT& input : inputs)
    {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = static_cast<WORD>(vk);
    }
    // The first input, with no flags, is the press; this makes the second the release.
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

void ClickAt(POINT screenPoint)
{
    ::SetCursorPos(screenPoint.x, screenPoint.y);
    INPUT inputs[2] = {};
    for (INPUT& input : inputs)
        input.type = INPUT_MOUSE;
    // No position is given, so the button events land where SetCursorPos has just put the cursor.
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}
