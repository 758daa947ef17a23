// Which notifications a dialog of the framework reads: only those that its
// own thread sends, as a control does, also while that thread handles a
// message that another thread sent. Every header here is well formed and
// lies in the dialog's own process, so only where a notification came from
// can keep it out. Another thread of the same process stands in for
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

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

enum class Way {
    SentByItsThread,        // as the control sends it
    SentByAnotherThread,    // SendMessage
    NotifiedByAnother,      // SendNotifyMessage (ISMEX_NOTIFY)
    CalledBackByAnother,    // SendMessageCallback (ISMEX_CALLBACK)
    AnsweredForAnother,     // SendMessage, answered with ReplyMessage before the dialog sees it (ISMEX_REPLIED)
    KeyFromAnotherThread,   // the control's own, while it handles a key sent from another thread
    Posted,                 // handed out by the dialog's modal loop
    PostedUnderAMessageBox, // handed out by the message box's loop
};

enum class Call { Send, Notify, Callback };

struct Delivery
{
    HWND hTarget;
    UINT nMessage;
    WPARAM wParam;
    LPARAM lParam;
    Call call;
    BOOL bTaken = FALSE; // what the send call gave
};

void CALLBACK IgnoreResult(HWND, UINT, ULONG_PTR, LRESULT)
{
}

DWORD WINAPI Deliver(void* pParameter)
{
    Delivery& delivery = *static_cast<Delivery*>(pParameter);
    DWORD_PTR result = 0;
    switch (delivery.call)
    {
    case Call::Send:
        delivery.bTaken = ::SendMessageTimeoutA(delivery.hTarget, delivery.nMessage, delivery.wParam, delivery.lParam,
                                                SMTO_NORMAL, kWaitBoundMs, &result);
        break;
    case Call::Notify:
    case Call::Callback:
        delivery.bTaken =
            delivery.call == Call::Notify
                ? ::SendNotifyMessageA(delivery.hTarget, delivery.nMessage, delivery.wParam, delivery.lParam)
                : ::SendMessageCallbackA(delivery.hTarget, delivery.nMessage, delivery.wParam, delivery.lParam,
                                         &IgnoreResult, 0);
        // Handled in the order sent: once this returns, so was the first.
        ::SendMessageTimeoutA(delivery.hTarget, WM_NULL, 0, 0, SMTO_NORMAL, kWaitBoundMs, &result);
        break;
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

// The control id that marks a notification to be answered as soon as it
// arrives, before any window procedure sees it, as a hook of another tool
// on the thread may answer it.
constexpr WPARAM kAnsweredAtOnceId = 0xA45;

LRESULT CALLBACK AnswerAtOnce(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION)
    {
        const auto* pSent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (pSent->message == WM_NOTIFY && pSent->wParam == kAnsweredAtOnceId)
            ::ReplyMessage(0);
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

} // namespace

namespace
{

// A dialog whose "Other" button opens another: pressed by a click that
// another thread sends, as UI automation presses a button, the other runs
// inside that thread's message.
class OpenerDialog : public TestDialog
{
public:
    explicit OpenerDialog(TestDialog& opened) : TestDialog(IDD_TEST), m_opened(opened) {}
    INT_PTR m_nOpenedResult = 0;

private:
    void OpenTheOther() { m_nOpenedResult = m_opened.DoModal(); }

    TestDialog& m_opened;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OpenerDialog, TestDialog)
    ON_BN_CLICKED(IDC_OTHER, &OpenerDialog::OpenTheOther)
END_MESSAGE_MAP()

} // namespace

// Each case twice: with the dialog opened as usual, and opened by a click
// that another thread sends, so that the dialog's thread handles that
// thread's message for as long as the dialog is open. The control's own
// notification while it handles a key that another thread sends is read only
// in the second: there the framework watched what the thread sends from the
// click on; in the first nothing tells it from the other thread's.
TEST(MessageOrigin, OnlyANotificationThatTheDialogsOwnThreadSendsReachesItsHandler)
{
    const struct
    {
        const char* pszName;
        Way way;
    } cases[] = {{"sent by the dialog's thread", Way::SentByItsThread},
                 {"sent by another thread", Way::SentByAnotherThread},
                 {"sent by another thread without waiting", Way::NotifiedByAnother},
                 {"sent by another thread with a callback", Way::CalledBackByAnother},
                 {"sent by another thread and answered before the dialog saw it", Way::AnsweredForAnother},
                 {"the control's own while another thread's key is handled", Way::KeyFromAnotherThread},
                 {"posted, from the dialog's loop", Way::Posted},
                 {"posted, from a message box's loop", Way::PostedUnderAMessageBox},
                 {"sent by the dialog's thread once more", Way::SentByItsThread}};
    constexpr size_t kCases = std::size(cases);
    const WindowsHook answering(::SetWindowsHookExW(WH_CALLWNDPROC, &AnswerAtOnce, nullptr, ::GetCurrentThreadId()));
    ASSERT_TRUE(answering) << "error " << ::GetLastError();

    for (const bool bSentClick : {false, true})
    {
        SCOPED_TRACE(bSentClick ? "opened by a click that another thread sends" : "opened as usual");
        TestDialog dialog(IDD_TEST);
        OpenerDialog opener(dialog);
        std::unique_ptr<SentClick> click;
        DWORD dwInSend = ISMEX_NOSEND;
        // Each case proposes its own change, so the log names what got through.
        NMUPDOWN headers[kCases] = {};
        Delivery deliveries[kCases] = {};
        ThreadHandle threads[kCases];
        std::vector<std::string> expected{"init"};
        DialogSteps steps;
        if (bSentClick)
        {
            steps.Then(opener.Step([&](TestDialog& o) { click = std::make_unique<SentClick>(o.m_hWnd, IDC_OTHER); }))
                .Until([&] { return dialog.m_hWnd != nullptr; });
        }
        steps.Then(dialog.Step([&](TestDialog&) { dwInSend = ::InSendMessageEx(nullptr); }));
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
            case Way::CalledBackByAnother:
            case Way::AnsweredForAnother:
                steps.Then(dialog.Step([&, i, lParam](TestDialog& d) {
                    const Way way = cases[i].way;
                    const Call call = way == Way::NotifiedByAnother     ? Call::Notify
                                      : way == Way::CalledBackByAnother ? Call::Callback
                                                                        : Call::Send;
                    const WPARAM wParam = way == Way::AnsweredForAnother ? kAnsweredAtOnceId : IDC_SPINNER;
                    deliveries[i] = {d.m_hWnd, WM_NOTIFY, wParam, lParam, call};
                }));
                FromAnotherThread(steps, deliveries[i], threads[i]);
                break;
            case Way::KeyFromAnotherThread:
                // The control proposes +1 for the up arrow key, which the
                // handler refuses: read, the control keeps its position;
                // ignored, the change is the control's.
                steps.Then(dialog.Step([&, i](TestDialog& d) {
                    const HWND hSpin = d.GetDlgItem(IDC_SPINNER);
                    ::SendMessageA(hSpin, UDM_SETRANGE32, 0, 100);
                    ::SendMessageA(hSpin, UDM_SETPOS32, 0, 50);
                    deliveries[i] = {hSpin, WM_KEYDOWN, VK_UP, 0, Call::Send};
                }));
                FromAnotherThread(steps, deliveries[i], threads[i]);
                steps.Then(dialog.Step([bSentClick](TestDialog& d) {
                    EXPECT_EQ(::SendMessageA(d.GetDlgItem(IDC_SPINNER), UDM_GETPOS32, 0, 0), bSentClick ? 50 : 51)
                        << "the control proposed no change, or its notification was read where it should not be, "
                           "or not read where it should";
                }));
                if (bSentClick)
                    expected.push_back("OnSpinDelta 1");
                break;
            case Way::Posted:
                // The next step runs once nothing posted is waiting.
                steps.Then(dialog.Step([lParam](TestDialog& d) { d.Post(WM_NOTIFY, IDC_SPINNER, lParam); }));
                break;
            case Way::PostedUnderAMessageBox:
                // The steps after the box's opening run inside its loop.
                steps
                    .Then(
                        dialog.Step([](TestDialog& d) { CWinApp::ShowMessageBox(d.m_hWnd, "over the dialog", MB_OK); }))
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
        if (bSentClick)
        {
            steps.Until([&] { return click->Returned(0); }).Then(opener.Step([](TestDialog& o) { o.EndDialog(-8); }));
            EXPECT_EQ(opener.DoModal(), -8);
            EXPECT_EQ(opener.m_nOpenedResult, -7);
        }
        else
        {
            EXPECT_EQ(dialog.DoModal(), -7);
        }
        EXPECT_TRUE(steps.Finished());
        EXPECT_EQ(dialog.m_log, expected);
        EXPECT_EQ(dwInSend != ISMEX_NOSEND, bSentClick) << "InSendMessageEx gave " << dwInSend;

        // What each send call gave. Between threads of one process Wine
        // sends WM_NOTIFY with SendMessage as it stands, and refuses it to
        // SendNotifyMessage, as it refuses both between processes; Windows
        // passes the address on as it stands to every call. Wine 8 takes it
        // with SendMessageCallback too (measured); another Wine's answer is
        // printed.
        for (size_t i = 0; i < kCases; ++i)
        {
            SCOPED_TRACE(cases[i].pszName);
            const Way way = cases[i].way;
            if (way == Way::SentByAnotherThread || way == Way::AnsweredForAnother || way == Way::KeyFromAnotherThread)
            {
                EXPECT_TRUE(deliveries[i].bTaken);
            }
            else if (way == Way::NotifiedByAnother)
            {
                EXPECT_EQ(deliveries[i].bTaken, RunsOnWine() ? FALSE : TRUE) << (RunsOnWine() ? "Wine" : "Windows");
            }
            else if (way == Way::CalledBackByAnother)
            {
                const char* pszWine = WineVersion();
                if (pszWine == nullptr || std::string(pszWine).rfind("8.", 0) == 0)
                    EXPECT_TRUE(deliveries[i].bTaken) << (pszWine ? pszWine : "Windows");
                else
                    std::printf("SendMessageCallback of WM_NOTIFY between threads under Wine %s: %s\n", pszWine,
                                deliveries[i].bTaken ? "taken" : "refused");
            }
        }
    }
}

namespace
{

constexpr UINT kPostedMark = WM_APP + 1;
constexpr UINT kSentMark = WM_APP + 2;
int g_nPostedMarksSeen = 0;
int g_nSentMarksSeen = 0;

LRESULT CALLBACK CountPostedMarks(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION && wParam == PM_REMOVE && reinterpret_cast<const MSG*>(lParam)->message == kPostedMark)
        ++g_nPostedMarksSeen;
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

LRESULT CALLBACK CountSentMarks(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION && reinterpret_cast<const CWPSTRUCT*>(lParam)->message == kSentMark)
        ++g_nSentMarksSeen;
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

} // namespace

// The framework's hooks come after those that the thread had before its
// dialogs (an input method's, an accessibility tool's), which the system
// calls only when the newer hooks pass each message on: they still see every
// message that the thread retrieves or is sent while a dialog is open, here
// one opened by a click that another thread sends, for which the framework
// also watches what the thread is sent.
TEST(MessageOrigin, HooksSetBeforeADialogStillSeeTheThreadsMessages)
{
    g_nPostedMarksSeen = 0;
    g_nSentMarksSeen = 0;
    const WindowsHook posted(::SetWindowsHookExW(WH_GETMESSAGE, &CountPostedMarks, nullptr, ::GetCurrentThreadId()));
    const WindowsHook sent(::SetWindowsHookExW(WH_CALLWNDPROC, &CountSentMarks, nullptr, ::GetCurrentThreadId()));
    ASSERT_TRUE(posted && sent) << "error " << ::GetLastError();
    TestDialog dialog(IDD_TEST);
    OpenerDialog opener(dialog);
    std::unique_ptr<SentClick> click;
    DialogSteps steps;
    steps.Then(opener.Step([&](TestDialog& o) { click = std::make_unique<SentClick>(o.m_hWnd, IDC_OTHER); }))
        .Until([&] { return dialog.m_hWnd != nullptr; })
        // The next step runs once nothing posted is waiting.
        .Then(dialog.Step([](TestDialog& d) { d.Post(kPostedMark); }))
        .Then(dialog.Step([](TestDialog& d) {
            d.SendMessage(kSentMark);
            d.EndDialog(-7);
        }))
        .Until([&] { return click->Returned(0); })
        .Then(opener.Step([](TestDialog& o) { o.EndDialog(-8); }));
    EXPECT_EQ(opener.DoModal(), -8);
    EXPECT_EQ(opener.m_nOpenedResult, -7);
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(g_nPostedMarksSeen, 1) << "the hook of the messages retrieved";
    EXPECT_EQ(g_nSentMarksSeen, 1) << "the hook of the messages sent";
}
