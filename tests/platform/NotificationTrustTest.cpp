// Which notifications a dialog of the framework reads: only those that its
// own thread sends, as a control does. Every header here is well formed and
// lies in the dialog's own process, so only where a notification came from
// can keep it out; and every dialog initialisation names a real object of
// the dialog's class. Another thread of the same process stands in for
// another program: Wine refuses to send WM_NOTIFY between processes, where
// Windows sends it as it stands (the end-to-end test checks both), but sends
// it between threads of one process.
#include <gtest/gtest.h>

#include "DialogSteps.h"
#include "FrameworkTestIds.h"
#include "TestDialog.h"
#include "UserInput.h"
#include "WineOrWindows.h"
#include "win32/Handle.h"

#include <windows.h>
#include <commctrl.h>

#include <iterator>
#include <string>
#include <vector>

namespace
{

enum class Way {
    SentByItsThread,        // as the control sends it
    SentByAnotherThread,    // SendMessage
    NotifiedByAnother,      // SendNotifyMessage
    KeyFromAnotherThread,   // the control's own, while it handles a key sent from another thread
    Posted,                 // handed out by the dialog's modal loop
    PostedUnderAMessageBox, // handed out by the message box's loop
};

struct Delivery
{
    HWND hTarget;
    UINT nMessage;
    WPARAM wParam;
    LPARAM lParam;
    bool bNotify;
    BOOL bTaken = FALSE; // what the send call gave
};

DWORD WINAPI Deliver(void* pParameter)
{
    Delivery& delivery = *static_cast<Delivery*>(pParameter);
    if (delivery.bNotify)
    {
        delivery.bTaken = ::SendNotifyMessageA(delivery.hTarget, delivery.nMessage, delivery.wParam, delivery.lParam);
        // Handled in the order sent: once this returns, so was the notice.
        ::SendMessageA(delivery.hTarget, WM_NULL, 0, 0);
    }
    else
    {
        DWORD_PTR result = 0;
        delivery.bTaken = ::SendMessageTimeoutA(delivery.hTarget, delivery.nMessage, delivery.wParam, delivery.lParam,
                                                SMTO_NORMAL, kWaitBoundMs, &result);
    }
    return 0;
}

// Steps that deliver one message from another thread, and return once the
// dialog's thread has handled it.
void FromAnotherThread(DialogSteps& steps, Delivery& delivery, ThreadHandle& thread)
{
    steps.Then([&] {
        thread.reset(::CreateThread(nullptr, 0, &Deliver, &delivery, 0, nullptr));
        ASSERT_TRUE(thread) << "error " << ::GetLastError();
    });
    steps.Until([&] { return !thread || ::WaitForSingleObject(thread.get(), 0) == WAIT_OBJECT_0; });
}

} // namespace

TEST(NotificationTrust, OnlyANotificationThatTheDialogsOwnThreadSendsReachesItsHandler)
{
    const struct
    {
        const char* pszName;
        Way way;
    } cases[] = {{"sent by the dialog's thread", Way::SentByItsThread},
                 {"sent by another thread", Way::SentByAnotherThread},
                 {"sent by another thread without waiting", Way::NotifiedByAnother},
                 {"the control's own while another thread's key is handled", Way::KeyFromAnotherThread},
                 {"posted, from the dialog's loop", Way::Posted},
                 {"posted, from a message box's loop", Way::PostedUnderAMessageBox},
                 {"sent by the dialog's thread once more", Way::SentByItsThread}};
    constexpr size_t kCases = std::size(cases);

    TestDialog dialog(IDD_TEST);
    // Each case proposes its own change, so the log names what got through.
    NMUPDOWN headers[kCases] = {};
    Delivery deliveries[kCases] = {};
    ThreadHandle threads[kCases];
    std::vector<std::string> expected{"init"};
    DialogSteps steps;
    for (size_t i = 0; i < kCases; ++i)
    {
        NMUPDOWN& header = headers[i];
        const int nDelta = static_cast<int>(i) + 1;
        const auto lParam = reinterpret_cast<LPARAM>(&header);
        steps.Then(dialog.Step([&header, nDelta](TestDialog& d) {
            header.hdr.hwndFrom = d.GetDlgItem(IDC_SPINNER);
            header.hdr.idFrom = IDC_SPINNER;
            header.hdr.code = UDN_DELTAPOS;
            header.iDelta = nDelta;
        }));
        switch (cases[i].way)
        {
        case Way::SentByItsThread:
            steps.Then(dialog.Step([lParam](TestDialog& d) { d.SendMessage(WM_NOTIFY, IDC_SPINNER, lParam); }));
            expected.push_back("OnSpinDelta " + std::to_string(nDelta));
            break;
        case Way::SentByAnotherThread:
        case Way::NotifiedByAnother:
            steps.Then(dialog.Step([&, i, lParam](TestDialog& d) {
                deliveries[i] = {d.m_hWnd, WM_NOTIFY, IDC_SPINNER, lParam, cases[i].way == Way::NotifiedByAnother};
            }));
            FromAnotherThread(steps, deliveries[i], threads[i]);
            break;
        case Way::KeyFromAnotherThread:
            // The control proposes +1 for the up arrow key, which the
            // handler would refuse; ignored, the change is the control's.
            steps.Then(dialog.Step([&, i](TestDialog& d) {
                const HWND hSpin = d.GetDlgItem(IDC_SPINNER);
                ::SendMessageA(hSpin, UDM_SETRANGE32, 0, 100);
                ::SendMessageA(hSpin, UDM_SETPOS32, 0, 50);
                deliveries[i] = {hSpin, WM_KEYDOWN, VK_UP, 0, false};
            }));
            FromAnotherThread(steps, deliveries[i], threads[i]);
            steps.Then(dialog.Step([](TestDialog& d) {
                EXPECT_EQ(::SendMessageA(d.GetDlgItem(IDC_SPINNER), UDM_GETPOS32, 0, 0), 51)
                    << "the control proposed no change, or its notification was handled";
            }));
            break;
        case Way::Posted:
            // The next step runs once nothing posted is waiting.
            steps.Then(dialog.Step([lParam](TestDialog& d) { d.Post(WM_NOTIFY, IDC_SPINNER, lParam); }));
            break;
        case Way::PostedUnderAMessageBox:
            // The steps after the box's opening run inside its loop.
            steps.Then(dialog.Step([](TestDialog& d) { CWinApp::ShowMessageBox(d.m_hWnd, "over the dialog", MB_OK); }))
                .Until([&] { return FindShownDialog(dialog.m_hWnd, kMessageBoxTextId) != nullptr; })
                .Then([&, lParam] { dialog.Post(WM_NOTIFY, IDC_SPINNER, lParam); })
                .Then([&] {
                    ::PostMessageA(FindShownDialog(dialog.m_hWnd, kMessageBoxTextId), WM_COMMAND,
                                   MAKEWPARAM(IDOK, BN_CLICKED), 0);
                });
            break;
        }
    }
    steps.Until([&] { return FindShownDialog(dialog.m_hWnd, kMessageBoxTextId) == nullptr; })
        .Then(dialog.Step([](TestDialog& d) { d.EndDialog(-7); }));
    EXPECT_EQ(dialog.DoModal(), -7);
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(dialog.m_log, expected);

    // What each send call gave. Between threads of one process Wine sends
    // WM_NOTIFY with SendMessage as it stands, and refuses it to
    // SendNotifyMessage, as it refuses both between processes; Windows
    // passes the address on as it stands to either call.
    for (size_t i = 0; i < kCases; ++i)
    {
        SCOPED_TRACE(cases[i].pszName);
        if (cases[i].way == Way::SentByAnotherThread || cases[i].way == Way::KeyFromAnotherThread)
        {
            EXPECT_TRUE(deliveries[i].bTaken);
        }
        else if (cases[i].way == Way::NotifiedByAnother)
        {
            EXPECT_EQ(deliveries[i].bTaken, RunsOnWine() ? FALSE : TRUE) << (RunsOnWine() ? "Wine" : "Windows");
        }
    }
}

namespace
{

TestDialog* g_pNamed = nullptr;
HWND g_hNamedTo = nullptr;

// As the first control of a dialog is made, before the dialog manager's own
// WM_INITDIALOG, sends the dialog one that names g_pNamed.
LRESULT CALLBACK NameAnotherObject(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND && g_hNamedTo == nullptr)
    {
        const HWND hParent = reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs->hwndParent;
        if (hParent != nullptr && IsDialogWindow(hParent))
        {
            g_hNamedTo = hParent;
            ::SendMessageW(hParent, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(g_pNamed));
        }
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

} // namespace

// The dialog manager's WM_INITDIALOG names the object that DoModal makes the
// dialog for. One that names another object of the dialog's very class, sent
// while the dialog is being made, sent later from another thread, or posted,
// leaves the dialog with its own object and the other without a window.
TEST(NotificationTrust, ADialogTakesOnlyTheObjectItIsMadeFor)
{
    TestDialog dialog(IDD_TEST);
    TestDialog other(IDD_TEST);
    const auto lParam = reinterpret_cast<LPARAM>(&other);
    g_pNamed = &other;
    g_hNamedTo = nullptr;
    const WindowsHook hook(::SetWindowsHookExW(WH_CBT, &NameAnotherObject, nullptr, ::GetCurrentThreadId()));
    ASSERT_TRUE(hook) << "error " << ::GetLastError();
    Delivery delivery{};
    ThreadHandle thread;
    DialogSteps steps;
    steps.Then(dialog.Step([&](TestDialog& d) {
        EXPECT_EQ(g_hNamedTo, d.m_hWnd) << "nothing was sent while the dialog was made";
        delivery = {d.m_hWnd, WM_INITDIALOG, 0, lParam, false};
    }));
    FromAnotherThread(steps, delivery, thread);
    steps.Then(dialog.Step([&](TestDialog& d) { d.Post(WM_INITDIALOG, 0, lParam); }))
        .Then(dialog.Step([&](TestDialog& d) {
            EXPECT_TRUE(delivery.bTaken);
            EXPECT_EQ(CWnd::FromHandle(d.m_hWnd), &d);
            d.EndDialog(-7);
        }));
    EXPECT_EQ(dialog.DoModal(), -7);
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(dialog.m_log, std::vector<std::string>{"init"});
    EXPECT_EQ(other.m_hWnd, nullptr);
    EXPECT_TRUE(other.m_log.empty());
}
