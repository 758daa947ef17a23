// Routing through message maps: derived before base, decoded arguments,
// notify results, Default, and commands reaching the application.
#include <gtest/gtest.h>

#include "DialogSteps.h"
#include "FrameworkTestIds.h"
#include "TestDialog.h"
#include "UserInput.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

namespace
{

// Runs `acts` as steps of the open dialog, then ends it with -7 unless one
// of them has ended it.
std::vector<std::string> RunSteps(TestDialog& dialog, std::vector<std::function<void(TestDialog&)>> acts,
                                  INT_PTR nExpected = -7)
{
    DialogSteps steps;
    for (auto& act : acts)
        steps.Then(dialog.Step(std::move(act)));
    steps.Otherwise(dialog.Step([](TestDialog& d) { d.EndDialog(-7); }));
    EXPECT_EQ(dialog.DoModal(), nExpected);
    return dialog.m_log;
}

} // namespace

TEST(MessageMap, DerivedEntryWinsAndUnlistedMessagesReachTheBaseMap)
{
    DerivedTestDialog dialog(IDD_TEST);
    const auto log = RunSteps(dialog, {[](TestDialog& d) {
                                  d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OTHER, BN_CLICKED),
                                                reinterpret_cast<LPARAM>(d.GetDlgItem(IDC_OTHER)));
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
    const auto log =
        RunSteps(dialog, {[](TestDialog& d) {
                     d.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, static_cast<WORD>(-240)), MAKELPARAM(-5, 300));
                     d.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(10, 20));
                 }});
    EXPECT_EQ(log, (std::vector<std::string>{"init", "OnMouseWheel 4 -240 -5,300", "OnMouseWheel 0 120 10,20"}));
}

TEST(MessageMap, NotifyHandlerResultReachesTheControlWhoseIdItLists)
{
    TestDialog dialog(IDD_TEST);
    int nBefore = -1, nAfter = -1, nOtherAfter = -1;
    const auto log = RunSteps(dialog, {[&](TestDialog& d) {
                                  const HWND hSpin = d.GetDlgItem(IDC_SPINNER);
                                  const HWND hOther = d.GetDlgItem(IDC_SPINNER_OTHER);
                                  ASSERT_NE(hSpin, nullptr) << "the up-down control of the template was not created";
                                  ASSERT_NE(hOther, nullptr)
                                      << "the second up-down control of the template was not created";
                                  for (const HWND hControl : {hSpin, hOther})
                                  {
                                      ::SendMessageA(hControl, UDM_SETRANGE32, 0, 100);
                                      ::SendMessageA(hControl, UDM_SETPOS32, 0, 50);
                                  }
                                  nBefore = static_cast<int>(::SendMessageA(hSpin, UDM_GETPOS32, 0, 0));
                                  // The up arrow key on the control proposes +1, which the handler refuses.
                                  ::SendMessageA(hSpin, WM_KEYDOWN, VK_UP, 0);
                                  nAfter = static_cast<int>(::SendMessageA(hSpin, UDM_GETPOS32, 0, 0));
                                  // The same code from another id: no entry lists it, so nothing refuses it.
                                  ::SendMessageA(hOther, WM_KEYDOWN, VK_UP, 0);
                                  nOtherAfter = static_cast<int>(::SendMessageA(hOther, UDM_GETPOS32, 0, 0));
                              }});
    EXPECT_EQ(log, (std::vector<std::string>{"init", "OnSpinDelta 1"}));
    EXPECT_EQ(nBefore, 50);
    EXPECT_EQ(nAfter, 50) << "the control took a change that the handler refused";
    EXPECT_EQ(nOtherAfter, 51) << "the notification of another id reached the handler";
}

TEST(MessageMap, DefaultGivesTheCurrentMessageItsOrdinaryProcessingAfterANestedOne)
{
    TestDialog dialog(IDD_TEST);
    const auto log = RunSteps(dialog, {[](TestDialog& d) {
                                  // The static paints its new text only when shown.
                                  ::ShowWindow(d.m_hWnd, SW_SHOW);
                                  d.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
                              }},
                              IDCANCEL);
    EXPECT_GT(dialog.m_nCtlColorDuringClose, 0) << "no message was nested inside the SC_CLOSE handler";
    // SC_CLOSE went on to the dialog's own handling, which closes it as Cancel.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[1], "OnSysCommand " + std::to_string(SC_CLOSE) + " 0");
    EXPECT_EQ(log[2], "OnCancel");
}

TEST(MessageMap, HelpReachesTheApplicationsHelpCommandOnlyWithoutShiftCtrlOrAlt)
{
    // Wine brings its key state back in line with the X server's keyboard
    // when a window takes the focus, so a modifier typed through SendInput
    // may already read as up when the help request comes. The held keys are
    // therefore set in the thread's own key state, which GetKeyState reads,
    // and the request is the one the system sends for F1. The first row
    // types F1 for real.
    const struct
    {
        const char* pszName;
        bool bTyped;
        UINT vkModifier; // held while the help request comes, or 0
        int nExpectedCalls;
    } cases[] = {{"F1 typed", true, 0, 1},
                 {"F1", false, 0, 1},
                 {"Shift+F1", false, VK_SHIFT, 0},
                 {"Ctrl+F1", false, VK_CONTROL, 0},
                 {"Alt+F1", false, VK_MENU, 0}};
    TestApp& app = TheTestApp();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        const int nBefore = app.m_nHelpCalls;
        TestDialog dialog(IDD_TEST);
        HWND hEdit = nullptr;
        DialogSteps steps;
        steps
            .Then(dialog.Step([&](TestDialog& d) {
                ::SetForegroundWindow(d.m_hWnd);
                hEdit = d.GetDlgItem(IDC_EDIT_FIRST);
                ::SetFocus(hEdit);
            }))
            .Until([&] { return TakesTypedKeys(hEdit); })
            .Then(dialog.Step([&](TestDialog& d) {
                if (c.bTyped)
                {
                    KeyDown(VK_F1);
                    KeyUp(VK_F1);
                    return;
                }
                BYTE keys[256] = {}, held[256] = {};
                ::GetKeyboardState(keys);
                std::copy(std::begin(keys), std::end(keys), std::begin(held));
                if (c.vkModifier != 0)
                    held[c.vkModifier] |= 0x80;
                ::SetKeyboardState(held);
                HELPINFO info{sizeof info, HELPINFO_WINDOW, IDC_EDIT_FIRST, hEdit, 0, {0, 0}};
                d.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
                ::SetKeyboardState(keys);
            }))
            .Then(dialog.Step([](TestDialog&) {}))
            .Otherwise(dialog.Step([](TestDialog& d) { d.EndDialog(-7); }));
        EXPECT_EQ(dialog.DoModal(), -7);
        EXPECT_EQ(app.m_nHelpCalls - nBefore, c.nExpectedCalls) << "calls that reached ID_HELP";
    }
}
