/*
 * Drives modal dialogs from inside their own message loops. A test queues steps, then opens a
 * dialog; a thread timer runs at most one step per tick, and a second timer ends everything that
 * hangs. Timer callbacks carry no context, so they reach the active object through one global
 * pointer. The remaining functions find dialogs of the current thread, read their texts and send
 * them input.
 */
#include "DialogSteps.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// SetTimer raises anything below its minimum of 10 ms to that minimum, so this asks for ticks as
// often as the system gives them.
constexpr UINT kTickMs = 1;
// No test dialog lives this long.
constexpr UINT kWatchdogMs = 20000;

DialogSteps* g_pCurrent = nullptr;

bool IsDialogWindow(HWND hWnd)
{
    // A longer class name is cut to 15 characters, which still cannot equal the 6 of the dialog
    // class.
    char szClass[16] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    return std::string(szClass) == "#32770";
}

BOOL CALLBACK CollectDialogs(HWND hWnd, LPARAM lParam)
{
    if (IsDialogWindow(hWnd))
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
    return TRUE;
}

std::vector<HWND> ThreadDialogs()
{
    std::vector<HWND> dialogs;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectDialogs, reinterpret_cast<LPARAM>(&dialogs));
    return dialogs;
}

} // namespace

DialogSteps::DialogSteps()
{
    g_pCurrent = this;
    // With no window, the timer's messages go to the thread's queue, and whichever modal loop is
    // running dispatches them. This works before the first dialog exists.
    m_nTickTimer = ::SetTimer(nullptr, 0, kTickMs, &DialogSteps::OnTick);
    m_nWatchdogTimer = ::SetTimer(nullptr, 0, kWatchdogMs, &DialogSteps::OnWatchdog);
}

DialogSteps::~DialogSteps()
{
    ::KillTimer(nullptr, m_nTickTimer);
    ::KillTimer(nullptr, m_nWatchdogTimer);
    // A newer object may have taken the pointer over; it must keep it.
    if (g_pCurrent == this)
        g_pCurrent = nullptr;
    EXPECT_TRUE(AllRan()) << "only " << m_nNext << " of " << m_steps.size() << " steps ran";
}

DialogSteps& DialogSteps::Then(std::function<void()> step)
{
    // The wrapper gives a one-time step the signature of a repeating one, so both kinds share one
    // list.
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

void CALLBACK DialogSteps::OnTick(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_pCurrent != nullptr)
        g_pCurrent->RunNext();
}

void DialogSteps::RunNext()
{
    if (m_nNext >= m_steps.size())
    {
        // The handler is emptied before it is called, so ticks that arrive while it runs cannot
        // start it again.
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
    // A repeating step may pump messages itself, and the ticks among them must not enter it a
    // second time.
    if (m_bRepeating)
        return;
    m_bRepeating = true;
    const bool bDone = step.pfnRun();
    m_bRepeating = false;
    if (bDone)
        ++m_nNext;
}

void CALLBACK DialogSteps::OnWatchdog(HWND, UINT, UINT_PTR nTimer, DWORD)
{
    ::KillTimer(nullptr, nTimer);
    if (g_pCurrent == nullptr)
        return;
    ADD_FAILURE() << "dialogs still open after " << kWatchdogMs << " ms, at step " << g_pCurrent->m_nNext
                  << " of " << g_pCurrent->m_steps.size();
    // With the position at the end and the fallback gone, later ticks do nothing while the dialogs
    // close.
    g_pCurrent->m_nNext = g_pCurrent->m_steps.size();
    g_pCurrent->m_otherwise = nullptr;
    EndAllDialogs(-99);
}

void EndAllDialogs(INT_PTR nResult)
{
    for (HWND hDialog : ThreadDialogs())
        ::EndDialog(hDialog, nResult);
}

namespace {

struct OwnedSearch
{
    HWND hOwner;
    int nItemId;
    HWND hFound;
};

BOOL CALLBACK FindOwned(HWND hWnd, LPARAM lParam)
{
    auto* pSearch = reinterpret_cast<OwnedSearch*>(lParam);
    if (IsDialogWindow(hWnd) && ::GetWindow(hWnd, GW_OWNER) == pSearch->hOwner &&
        (pSearch->nItemId == 0 || ::GetDlgItem(hWnd, pSearch->nItemId) != nullptr))
    {
        // Returning FALSE stops the enumeration, so the first match wins.
        pSearch->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND FindOwnedDialog(HWND hOwner, int nItemId)
{
    OwnedSearch search{hOwner, nItemId, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindOwned, reinterpret_cast<LPARAM>(&search));
    return search.hFound;
}

HWND FindShownDialog(HWND hOwner, int nItemId)
{
    const HWND hDialog = FindOwnedDialog(hOwner, nItemId);
    return hDialog && ::IsWindowVisible(hDialog) ? hDialog : nullptr;
}

std::string WindowText(HWND hWnd)
{
    const int nLength = ::GetWindowTextLengthA(hWnd);
    // The extra character is for the terminator: "OK" needs 3. The resize then cuts the text to
    // the length really copied, as the announced length may be larger.
    std::string text(static_cast<size_t>(nLength) + 1, '\0');
    text.resize(static_cast<size_t>(::GetWindowTextA(hWnd, text.data(), nLength + 1)));
    return text;
}

std::string ItemText(HWND hDialog, int nId)
{
    return WindowText(::GetDlgItem(hDialog, nId));
}

// The input goes to whatever window has the keyboard focus, so the caller must bring the dialog to
// the foreground first.
void TypeKey(UINT vk)
{
    INPUT inputs[2] = {};
    for (INPUT& input : inputs)
    {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = static_cast<WORD>(vk);
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

void TypeChars(HWND hTarget, const std::string& text)
{
    // Without the cast, a character such as 0xE9 would be sign-extended and arrive as a different
    // code.
    for (const char ch : text)
        ::SendMessageA(hTarget, WM_CHAR, static_cast<unsigned char>(ch), 1);
}
