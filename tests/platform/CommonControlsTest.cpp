// The framework registers the common controls before it creates the first
// dialog. Windows needs that: without InitCommonControlsEx a template that
// names the up-down control fails to load and DoModal gives -1. Wine loads
// comctl32 by itself when a template names one of its classes, so the test
// looks earlier: a CBT hook sees the first window of the process being
// created and asks whether the up-down class is registered at that moment.
//
// Wine's comctl32 registers every class when it loads, and this exe loads
// it by no route but the framework's own call: it links nothing else that
// imports comctl32 (comctl32-imports-test.sh checks that), creates no
// control before the dialog and has no manifest that would activate
// another comctl32. Wine's user32 also loads comctl32 by itself when asked
// about one of its classes, GetClassInfoExA included, so the hook asks
// about the class only once comctl32 is loaded (CommonControlsNow of
// CommonControlsState.h, which the start-up record of Kavoster.exe shares).
// Deleting the framework's
// call then fails this test under Wine too.
#include <gtest/gtest.h>

#include "CommonControlsState.h"
#include "CommonControlsTestIds.h"
#include "DialogSteps.h"
#include "platform/CDialog.h"

#include <string>

namespace
{

struct FirstWindow
{
    bool bSeen = false;
    std::string strClass;
    bool bComctlLoaded = false;
    bool bUpDownRegistered = false;
};

FirstWindow g_first;

LRESULT CALLBACK OnCbt(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND && !g_first.bSeen)
    {
        g_first.bSeen = true;
        char szClass[64] = {};
        ::GetClassNameA(reinterpret_cast<HWND>(wParam), szClass, sizeof szClass);
        g_first.strClass = szClass;
        const CommonControlsState state = CommonControlsNow();
        g_first.bComctlLoaded = state.bComctlLoaded;
        g_first.bUpDownRegistered = state.bUpDownRegistered;
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

} // namespace

TEST(CommonControls, AreRegisteredWhenTheFirstDialogWindowIsCreated)
{
    const HHOOK hHook = ::SetWindowsHookExA(WH_CBT, &OnCbt, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hHook, nullptr) << ::GetLastError();
    CDialog dialog(IDD_UPDOWN);
    DialogSteps steps;
    steps.Until([&] { return dialog.m_hWnd != nullptr && ::IsWindowVisible(dialog.m_hWnd); })
        .Then([&] { dialog.EndDialog(7); })
        .Otherwise([] { EndAllDialogs(-7); });
    const INT_PTR nResult = dialog.DoModal();
    ::UnhookWindowsHookEx(hHook);

    ASSERT_TRUE(g_first.bSeen) << "no window was created";
    EXPECT_EQ(g_first.strClass, "#32770") << "the first window was not the dialog";
    EXPECT_TRUE(g_first.bComctlLoaded) << "comctl32 was not loaded when the dialog was created";
    EXPECT_TRUE(g_first.bUpDownRegistered) << "msctls_updown32 was not registered when the dialog was created";
    EXPECT_EQ(nResult, 7);
}
