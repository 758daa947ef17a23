// How a dialog of the framework is made: DoModal makes it for one object,
// which the dialog manager's own WM_INITDIALOG names once the dialog's
// controls are made, and no other WM_INITDIALOG gives the dialog, or a window
// that has an object already, another object of the dialog's class. Another
// thread of the same process stands in for another program.
#include <gtest/gtest.h>

#include "DialogSteps.h"
#include "FrameworkTestIds.h"
#include "TestDialog.h"
#include "UserInput.h"
#include "win32/Handle.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

TestDialog* g_pNamed = nullptr;
bool g_bToOwner = false;
HWND g_hNamedTo = nullptr;

// As the first control of a dialog is made, before the dialog manager's own
// WM_INITDIALOG, sends the dialog (or, with g_bToOwner, its owner) one that
// names g_pNamed.
LRESULT CALLBACK NameAnObject(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND && g_hNamedTo == nullptr)
    {
        const HWND hParent = reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs->hwndParent;
        if (hParent != nullptr && IsDialogWindow(hParent))
        {
            g_hNamedTo = g_bToOwner ? ::GetWindow(hParent, GW_OWNER) : hParent;
            ::SendMessageW(g_hNamedTo, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(g_pNamed));
        }
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

WindowsHook NameAnObjectWhileADialogIsMade(TestDialog* pNamed, bool bToOwner)
{
    g_pNamed = pNamed;
    g_bToOwner = bToOwner;
    g_hNamedTo = nullptr;
    return WindowsHook(::SetWindowsHookExW(WH_CBT, &NameAnObject, nullptr, ::GetCurrentThreadId()));
}

} // namespace

// The dialog manager's WM_INITDIALOG names the object that DoModal makes the
// dialog for, once the dialog's controls are made. One that names another
// object of the dialog's very class, sent while the dialog is being made
// (before its controls), sent later from another thread, or posted, leaves
// the dialog with its own object, initialised by the dialog manager's own
// (its edit holds the text that the data exchange put in), and the other
// without a window.
TEST(CDialog, TakesOnlyTheObjectItIsMadeFor)
{
    TestDialog dialog(IDD_TEST);
    dialog.m_bExchange = true;
    TestDialog other(IDD_TEST);
    const auto lParam = reinterpret_cast<LPARAM>(&other);
    const WindowsHook hook = NameAnObjectWhileADialogIsMade(&other, false);
    ASSERT_TRUE(hook) << "error " << ::GetLastError();
    std::unique_ptr<SentMessage> sent;
    DialogSteps steps;
    steps
        .Then(dialog.Step([&](TestDialog& d) {
            EXPECT_EQ(g_hNamedTo, d.m_hWnd) << "nothing was sent while the dialog was made";
            EXPECT_EQ(ItemText(d.m_hWnd, IDC_EDIT_FIRST), "first") << "initialised before its controls were made";
            sent = std::make_unique<SentMessage>(d.m_hWnd, WM_INITDIALOG, 0, lParam);
        }))
        .Until([&] { return sent->Ended(); })
        .Then(dialog.Step([&](TestDialog& d) { d.Post(WM_INITDIALOG, 0, lParam); }))
        .Then(dialog.Step([&](TestDialog& d) {
            EXPECT_TRUE(sent->Returned(0)) << "another thread's send was not answered";
            EXPECT_EQ(CWnd::FromHandle(d.m_hWnd), &d);
            d.EndDialog(-7);
        }));
    EXPECT_EQ(dialog.DoModal(), -7);
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(dialog.m_log, std::vector<std::string>{"init"});
    EXPECT_EQ(other.m_hWnd, nullptr);
    EXPECT_TRUE(other.m_log.empty());
}

// While a nested dialog is made, its owner is sent a WM_INITDIALOG that names
// the nested object, the one being made: the owner, whose window has an
// object, keeps it, and the nested dialog is made in a window of its own.
TEST(CDialog, BeingMadeLeavesAWindowThatHasAnObjectAlone)
{
    TestDialog owner(IDD_TEST);
    TestDialog nested(IDD_TEST, &owner);
    nested.m_bExchange = true;
    WindowsHook hook;
    HWND hOwner = nullptr;
    DialogSteps steps;
    steps
        .Then(owner.Step([&](TestDialog& o) {
            hOwner = o.m_hWnd;
            hook = NameAnObjectWhileADialogIsMade(&nested, true);
            ASSERT_TRUE(hook) << "error " << ::GetLastError();
            EXPECT_EQ(nested.DoModal(), -3);
        }))
        .Then(nested.Step([&](TestDialog& n) {
            hook.reset();
            EXPECT_EQ(g_hNamedTo, hOwner) << "nothing was sent to the owner while the nested dialog was made";
            EXPECT_EQ(CWnd::FromHandle(hOwner), &owner) << "the owner's window changed objects";
            EXPECT_EQ(owner.m_hWnd, hOwner);
            EXPECT_NE(n.m_hWnd, hOwner);
            EXPECT_EQ(CWnd::FromHandle(n.m_hWnd), &n);
            EXPECT_EQ(ItemText(n.m_hWnd, IDC_EDIT_FIRST), "first");
            n.EndDialog(-3);
        }))
        .Then(owner.Step([](TestDialog& o) { o.EndDialog(-7); }));
    EXPECT_EQ(owner.DoModal(), -7);
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(owner.m_log, std::vector<std::string>{"init"});
    EXPECT_EQ(nested.m_log, std::vector<std::string>{"init"});
}
