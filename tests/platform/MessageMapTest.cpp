// Routing through message maps: derived before base, decoded arguments,
// notify results, Default, and commands reaching the application.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "FrameworkTestIds.h"
#include "TestDialog.h"

namespace {

std::vector<std::string> RunSteps(TestDialog& dialog, std::vector<TestDialog::Step> steps, INT_PTR nExpected = -7)
{
    steps.push_back([](TestDialog& d) { d.EndDialog(-7); });
    dialog.m_steps = std::move(steps);
    EXPECT_EQ(dialog.DoModal(), nExpected);
    return dialog.m_log;
}

} // namespace

TEST(MessageMap, DerivedEntryWinsAndUnlistedMessagesReachTheBaseMap)
{
    DerivedTestDialog dialog(IDD_TEST);
    const auto log = RunSteps(dialog, {[](TestDialog& d) {
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OTHER, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(IDC_OTHER)));
        // Listed only in the base map.
        d.SendMessage(WM_SYSCOMMAND, 0x1234, 99);
    }});
    EXPECT_EQ(log, (std::vector<std::string>{"init", "OnOtherDerived", "OnSysCommand 4660 99"}));
}

TEST(MessageMap, OnlyTheMatchingNotificationCodeAndIdReachACommandHandler)
{
    TestDialog dialog(IDD_TEST);
    const auto log = RunSteps(dialog, {[](TestDialog& d) {
        const LPARAM hOther = reinterpret_cast<LPARAM>(d.GetDlgItem(IDC_OTHER));
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OTHER, BN_SETFOCUS), hOther);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EDIT_FIRST, BN_CLICKED), 0);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OTHER, BN_CLICKED), hOther);
    }});
    EXPECT_EQ(log, (std::vector<std::string>{"init", "OnOther"}));
}

TEST(MessageMap, MouseWheelHandlerGetsSignedDeltaAndPointAndDefaultProcessing)
{
    TestDialog dialog(IDD_TEST);
    const auto log = RunSteps(dialog, {[](TestDialog& d) {
        d.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, static_cast<WORD>(-240)), MAKELPARAM(-5, 300));
        d.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(10, 20));
    }});
    EXPECT_EQ(log, (std::vector<std::string>{"init", "OnMouseWheel 4 -240 -5,300", "OnMouseWheel 0 120 10,20"}));
}

TEST(MessageMap, NotifyHandlerResultReachesTheControl)
{
    TestDialog dialog(IDD_TEST);
    int nBefore = -1, nAfter = -1;
    const auto log = RunSteps(dialog, {[&](TestDialog& d) {
        const HWND hSpin = d.GetDlgItem(IDC_SPINNER);
        ASSERT_NE(hSpin, nullptr) << "the up-down control of the template was not created";
        ::SendMessageA(hSpin, UDM_SETRANGE32, 0, 100);
        ::SendMessageA(hSpin, UDM_SETPOS32, 0, 50);
        nBefore = static_cast<int>(::SendMessageA(hSpin, UDM_GETPOS32, 0, 0));
        // The up arrow key on the control proposes +1, which the handler refuses.
        ::SendMessageA(hSpin, WM_KEYDOWN, VK_UP, 0);
        nAfter = static_cast<int>(::SendMessageA(hSpin, UDM_GETPOS32, 0, 0));
    }});
    EXPECT_EQ(log, (std::vector<std::string>{"init", "OnSpinDelta 1"}));
    EXPECT_EQ(nBefore, 50);
    EXPECT_EQ(nAfter, 50) << "the control took a change that the handler refused";
}

TEST(MessageMap, DefaultGivesSystemCommandsTheirOrdinaryProcessing)
{
    TestDialog dialog(IDD_TEST);
    const auto log = RunSteps(dialog, {[](TestDialog& d) { d.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }}, IDCANCEL);
    // SC_CLOSE went on to the dialog's own handling, which closes it as Cancel.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[1], "OnSysCommand " + std::to_string(SC_CLOSE) + " 0");
    EXPECT_EQ(log[2], "OnCancel");
}

TEST(MessageMap, HelpWithoutModifiersReachesTheApplicationsHelpCommand)
{
    TestApp& app = TheTestApp();
    const int nBefore = app.m_nHelpCalls;
    int nAfterPlain = -1;
    TestDialog dialog(IDD_TEST);
    RunSteps(dialog, {[](TestDialog& d) {
                          ::SetForegroundWindow(d.m_hWnd);
                          ::SetFocus(d.GetDlgItem(IDC_EDIT_FIRST));
                          TestDialog::TypeKey(VK_F1, true);
                          TestDialog::TypeKey(VK_F1, false);
                      },
                      [&](TestDialog&) { nAfterPlain = app.m_nHelpCalls; },
                      [](TestDialog&) {
                          TestDialog::TypeKey(VK_SHIFT, true);
                          TestDialog::TypeKey(VK_F1, true);
                          TestDialog::TypeKey(VK_F1, false);
                          TestDialog::TypeKey(VK_SHIFT, false);
                      },
                      [](TestDialog&) {}});
    EXPECT_EQ(nAfterPlain, nBefore + 1) << "F1 did not reach ID_HELP";
    EXPECT_EQ(app.m_nHelpCalls, nBefore + 1) << "Shift+F1 reached ID_HELP";
}
