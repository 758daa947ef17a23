#include "DialogSteps.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{

constexpr UINT kTickMs = 1;

// The timers find the running steps here.
DialogSteps* g_pCurrent = nullptr;

BOOL CALLBACK EndDialogOfThread(HWND hWnd, LPARAM lParam)
{
    if (IsDialogWindow(hWnd))
        ::EndDialog(hWnd, static_cast<INT_PTR>(lParam));
    return TRUE;
}

} // namespace

DialogSteps::DialogSteps(UINT nWatchdogMs) : m_nWatchdogMs(nWatchdogMs)
{
    g_pCurrent = this;
    m_nTickTimer = ::SetTimer(nullptr, 0, kTickMs, &DialogSteps::OnTimer);
    m_nWatchdogTimer = ::SetTimer(nullptr, 0, m_nWatchdogMs, &DialogSteps::OnTimer);
}

DialogSteps::~DialogSteps()
{
    ::KillTimer(nullptr, m_nTickTimer);
    ::KillTimer(nullptr, m_nWatchdogTimer);
    if (g_pCurrent == this)
        g_pCurrent = nullptr;
    // The watchdog has said so already.
    if (!m_bTimedOut)
    {
        EXPECT_TRUE(Finished()) << "only " << m_nNext << " of " << m_steps.size() << " steps ran";
    }
}

DialogSteps& DialogSteps::Then(std::function<void()> step)
{
    m_steps.push_back({[step = std::move(step)] {
                           step();
                           return true;
                       },
                       false});
    return *this;
}

DialogSteps& DialogSteps::Until(std::function<bool()> step)
{
    m_steps.push_back({std::move(step), true});
    return *this;
}

DialogSteps& DialogSteps::Otherwise(std::function<void()> step)
{
    m_otherwise = std::move(step);
    return *this;
}

void CALLBACK DialogSteps::OnTimer(HWND, UINT, UINT_PTR nTimer, DWORD)
{
    DialogSteps* pSteps = g_pCurrent;
    // A tick of steps that have gone must not drive the next test's.
    if (pSteps == nullptr || (nTimer != pSteps->m_nTickTimer && nTimer != pSteps->m_nWatchdogTimer))
    {
        ::KillTimer(nullptr, nTimer);
        return;
    }
    if (nTimer == pSteps->m_nWatchdogTimer)
        pSteps->GiveUp();
    else
        pSteps->RunNext();
}

void DialogSteps::RunNext()
{
    if (m_bTimedOut)
        return;
    if (m_nNext >= m_steps.size())
    {
        if (m_otherwise)
            std::exchange(m_otherwise, nullptr)();
        return;
    }
    // A one-time step counts as done before it runs, so that a modal loop it
    // opens runs the steps after it. A repeating step runs to its answer.
    Step& step = m_steps[m_nNext];
    if (!step.bRepeats)
    {
        ++m_nNext;
        step.pfnRun();
        return;
    }
    if (m_bRepeating)
        return;
    m_bRepeating = true;
    const bool bDone = step.pfnRun();
    m_bRepeating = false;
    if (bDone)
        ++m_nNext;
}

void DialogSteps::GiveUp()
{
    ::KillTimer(nullptr, m_nWatchdogTimer);
    ::KillTimer(nullptr, m_nTickTimer);
    m_bTimedOut = true;
    m_otherwise = nullptr;
    ADD_FAILURE() << "dialogs still open after " << m_nWatchdogMs << " ms: step " << m_nNext << " of " << m_steps.size()
                  << " was running or next";
    EndAllDialogs(-99);
}

void EndAllDialogs(INT_PTR nResult)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), &EndDialogOfThread, static_cast<LPARAM>(nResult));
}
