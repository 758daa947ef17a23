// Modal dialogs: results, ownership and disabling, nesting, centring, and
// the keys and buttons that end them.
#include <gtest/gtest.h>

#include "DialogSteps.h"
#include "FrameworkTestIds.h"
#include "TestDialog.h"
#include "UserInput.h"
#include "WineOrWindows.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

RECT WindowRect(HWND hWnd)
{
    RECT rect{};
    ::GetWindowRect(hWnd, &rect);
    return rect;
}

POINT Centre(const RECT& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The screen the window is on (or nearest to), and its work area.
MONITORINFO MonitorOf(HWND hWnd)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoA(::MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor;
}

RECT MonitorWorkArea(HWND hWnd)
{
    return MonitorOf(hWnd).rcWork;
}

// The desktop's work area set for as long as the object lives, then put
// back: on Windows it is the whole desktop's, not only this test's.
struct WorkAreaSetting
{
    explicit WorkAreaSetting(const RECT& area)
    {
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &m_saved, 0);
        RECT wanted = area;
        m_bSet = ::SystemParametersInfoA(SPI_SETWORKAREA, 0, &wanted, 0) != FALSE;
    }
    ~WorkAreaSetting()
    {
        if (m_bSet)
            ::SystemParametersInfoA(SPI_SETWORKAREA, 0, &m_saved, 0);
    }
    WorkAreaSetting(const WorkAreaSetting&) = delete;
    WorkAreaSetting& operator=(const WorkAreaSetting&) = delete;

    RECT m_saved{};
    bool m_bSet = false;
};

} // namespace

TEST(ModalDialog, DoModalGivesTheEndDialogResultOrMinusOneWithoutTemplate)
{
    TestDialog dialog(IDD_TEST);
    DialogSteps steps;
    steps.Then(dialog.Step([](TestDialog& d) { d.EndDialog(-7); }));
    EXPECT_EQ(dialog.DoModal(), -7);
    EXPECT_EQ(dialog.m_hWnd, nullptr) << "the object kept the handle of a destroyed window";

    TestDialog missing(IDD_MISSING);
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST(ModalDialog, WithoutParentTheMainWindowOwnsItAndIsDisabledMeanwhile)
{
    TestApp& app = TheTestApp();
    TestDialog mainDialog(IDD_TEST);
    HWND hOwner = nullptr;
    BOOL bMainEnabledDuring = TRUE, bMainEnabledAfter = FALSE, bNestedOwnerEnabled = TRUE;
    HWND hNestedOwner = nullptr;
    HWND hMain = nullptr;
    HWND hChild = nullptr;
    INT_PTR nChildResult = 0;

    TestDialog child(IDD_TEST_NO_BUTTONS);
    // A dialog opened with the child as its parent is owned by the child, and
    // the child is disabled while it runs.
    TestDialog grandChild(IDD_TEST_NO_BUTTONS, &child);
    // Each step that opens a dialog has the steps after it run in that
    // dialog's modal loop.
    DialogSteps steps;
    steps
        .Then(mainDialog.Step([&](TestDialog& d) {
            app.m_pMainWnd = &d;
            hMain = d.m_hWnd;
            nChildResult = child.DoModal();
            bMainEnabledAfter = ::IsWindowEnabled(d.m_hWnd);
        }))
        .Then(child.Step([&](TestDialog& c) {
            hChild = c.m_hWnd;
            hOwner = ::GetWindow(c.m_hWnd, GW_OWNER);
            bMainEnabledDuring = ::IsWindowEnabled(mainDialog.m_hWnd);
            grandChild.DoModal();
            c.EndDialog(-7);
        }))
        .Then(grandChild.Step([&](TestDialog& g) {
            hNestedOwner = ::GetWindow(g.m_hWnd, GW_OWNER);
            bNestedOwnerEnabled = ::IsWindowEnabled(child.m_hWnd);
            g.EndDialog(3);
        }))
        .Then(mainDialog.Step([](TestDialog& d) { d.EndDialog(IDOK); }));
    mainDialog.DoModal();

    EXPECT_EQ(nChildResult, -7);
    EXPECT_EQ(hOwner, hMain) << "the child was not owned by the main window";
    EXPECT_FALSE(bMainEnabledDuring) << "the main window stayed enabled under its modal child";
    EXPECT_TRUE(bMainEnabledAfter) << "the main window was not enabled again";
    EXPECT_EQ(hNestedOwner, hChild) << "the nested dialog was not owned by its parent, the child";
    EXPECT_FALSE(bNestedOwnerEnabled) << "the nested dialog's parent stayed enabled";
    EXPECT_EQ(app.m_pMainWnd, nullptr) << "m_pMainWnd outlived the main window";
}

TEST(ModalDialog, IsCentredOverItsOwnerUnlessItsTemplatePlacesIt)
{
    enum class Placement {
        OverOwner,          // by the framework
        AtTemplatePosition, // the template's x and y, from the owner
        OverWorkArea,       // DS_CENTER, by the system
        AtCursor,           // DS_CENTERMOUSE, by the system
        AtScreenOrigin,     // DS_ABSALIGN: the template's 0, 0 taken from the screen
    };
    const struct
    {
        const char* pszName;
        UINT nTemplate;
        Placement where;
        POINT templatePosition; // in dialog units
    } cases[] = {{"no placement of its own", IDD_TEST_NO_BUTTONS, Placement::OverOwner, {0, 0}},
                 {"a position of its own", IDD_TEST_PLACED, Placement::AtTemplatePosition, {10, 10}},
                 {"a position of its own in x only", IDD_TEST_PLACED_X, Placement::AtTemplatePosition, {10, 0}},
                 {"a position of its own in y only", IDD_TEST_PLACED_Y, Placement::AtTemplatePosition, {0, 10}},
                 {"DS_CENTER", IDD_TEST_DS_CENTER, Placement::OverWorkArea, {0, 0}},
                 {"DS_CENTERMOUSE", IDD_TEST_DS_CENTERMOUSE, Placement::AtCursor, {0, 0}},
                 {"DS_ABSALIGN", IDD_TEST_DS_ABSALIGN, Placement::AtScreenOrigin, {0, 0}}};
    // Away from the centres of the owner and of the screen.
    const POINT cursor{900, 700};
    const bool bWine = RunsOnWine();

    TestDialog owner(IDD_TEST);
    POINT ownerCentre{};
    RECT work{}, ownerRect{};
    POINT clientOrigin{0, 0};
    struct Seen
    {
        INT_PTR nResult = 0;
        RECT child{};
        RECT templatePosition{};
    };
    std::vector<Seen> seen(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        seen[i].templatePosition = {cases[i].templatePosition.x, cases[i].templatePosition.y, 0, 0};
    std::vector<std::unique_ptr<TestDialog>> placedDialogs;
    DialogSteps steps;
    steps.Then(owner.Step([&](TestDialog& d) {
        ownerCentre = Centre(WindowRect(d.m_hWnd));
        work = MonitorWorkArea(d.m_hWnd);
        ::MoveWindow(d.m_hWnd, 20, 30, 500, 400, TRUE);
        // Only a visible owner is centred over.
        ::ShowWindow(d.m_hWnd, SW_SHOW);
        ownerRect = WindowRect(d.m_hWnd);
        ::ClientToScreen(d.m_hWnd, &clientOrigin);
    }));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        placedDialogs.push_back(std::make_unique<TestDialog>(cases[i].nTemplate, &owner));
        TestDialog* pPlaced = placedDialogs.back().get();
        Seen* pSeen = &seen[i];
        steps
            .Then(owner.Step([=](TestDialog&) {
                ::SetCursorPos(cursor.x, cursor.y);
                pSeen->nResult = pPlaced->DoModal();
            }))
            .Then(pPlaced->Step([=](TestDialog& p) {
                pSeen->child = WindowRect(p.m_hWnd);
                ::MapDialogRect(p.m_hWnd, &pSeen->templatePosition);
                p.EndDialog(1);
            }));
    }
    steps.Then(owner.Step([](TestDialog& d) { d.EndDialog(1); }));
    EXPECT_EQ(owner.DoModal(), 1);

    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].pszName);
        const auto& c = cases[i];
        const RECT& child = seen[i].child;
        const RECT& templatePosition = seen[i].templatePosition;
        EXPECT_EQ(seen[i].nResult, 1);
        const POINT centre = Centre(child);
        switch (c.where)
        {
        case Placement::OverOwner:
            EXPECT_NEAR(centre.x, Centre(ownerRect).x, 1);
            EXPECT_NEAR(centre.y, Centre(ownerRect).y, 1);
            break;
        case Placement::AtTemplatePosition: {
            // Wine counts it from the owner's window, Windows from the
            // owner's client area.
            const POINT origin = bWine ? POINT{ownerRect.left, ownerRect.top} : clientOrigin;
            EXPECT_EQ(child.left, origin.x + templatePosition.left);
            EXPECT_EQ(child.top, origin.y + templatePosition.top);
            break;
        }
        case Placement::OverWorkArea:
            EXPECT_NEAR(centre.x, Centre(work).x, 1);
            EXPECT_NEAR(centre.y, Centre(work).y, 1);
            break;
        case Placement::AtCursor:
            // Wine puts the top-left corner at the cursor, Windows the centre.
            EXPECT_NEAR(bWine ? child.left : centre.x, cursor.x, 1);
            EXPECT_NEAR(bWine ? child.top : centre.y, cursor.y, 1);
            break;
        case Placement::AtScreenOrigin:
            EXPECT_EQ(child.left, 0);
            EXPECT_EQ(child.top, 0);
            break;
        }
    }
    // With no owner at all: over the work area.
    EXPECT_NEAR(ownerCentre.x, Centre(work).x, 1);
    EXPECT_NEAR(ownerCentre.y, Centre(work).y, 1);
}

TEST(ModalDialog, IsCentredInTheWorkAreaWhenItsOwnerIsMinimized)
{
    // As the about box opened from the task bar's menu of a minimized main
    // dialog: the owner's window is then only its icon's place.
    TestDialog owner(IDD_TEST);
    TestDialog child(IDD_TEST_NO_BUTTONS, &owner);
    BOOL bMinimized = FALSE;
    RECT iconPlace{}, work{}, childRect{};
    DialogSteps steps;
    steps
        .Then(owner.Step([&](TestDialog& d) {
            ::MoveWindow(d.m_hWnd, 20, 30, 500, 400, TRUE);
            ::ShowWindow(d.m_hWnd, SW_SHOW);
            ::ShowWindow(d.m_hWnd, SW_MINIMIZE);
            bMinimized = ::IsIconic(d.m_hWnd);
            iconPlace = WindowRect(d.m_hWnd);
            work = MonitorWorkArea(d.m_hWnd);
            child.DoModal();
        }))
        .Then(child.Step([&](TestDialog& c) {
            childRect = WindowRect(c.m_hWnd);
            c.EndDialog(1);
        }))
        .Then(owner.Step([](TestDialog& d) { d.EndDialog(1); }));
    EXPECT_EQ(owner.DoModal(), 1);

    ASSERT_TRUE(bMinimized) << "the owner did not minimize";
    // Else the test could not tell the two places apart.
    EXPECT_GT(std::abs(Centre(iconPlace).x - Centre(work).x) + std::abs(Centre(iconPlace).y - Centre(work).y), 20)
        << "the icon's place is the work area's centre";
    EXPECT_NEAR(Centre(childRect).x, Centre(work).x, 1) << "centred over the icon's place";
    EXPECT_NEAR(Centre(childRect).y, Centre(work).y, 1) << "centred over the icon's place";
}

TEST(ModalDialog, IsKeptInsideTheWorkAreaOfItsOwnersMonitorNotTheDesktopsSetting)
{
    // A work area that differs from the screen: smaller on every side.
    // Windows gives the monitor that work area; Wine keeps its monitors' work
    // areas to the display's and changes only what SPI_GETWORKAREA reports
    // (within this process), so there the dialog must ignore the setting.
    RECT screen{};
    TestDialog owner(IDD_TEST);
    RECT monitorWork{}, child{}, ownerRect{};
    // The work area is set for as long as the child is open.
    std::unique_ptr<WorkAreaSetting> setting;
    TestDialog placed(IDD_TEST_NO_BUTTONS, &owner);
    DialogSteps steps;
    steps
        .Then(owner.Step([&](TestDialog& d) {
            screen = MonitorOf(d.m_hWnd).rcMonitor;
            const RECT reserved{screen.left + 100, screen.top + 50, screen.right - 80, screen.bottom - 124};
            setting = std::make_unique<WorkAreaSetting>(reserved);
            monitorWork = MonitorWorkArea(d.m_hWnd);
            // The owner's centre lies inside the screen but out of the
            // reserved area, so a child centred over it sticks out.
            ::MoveWindow(d.m_hWnd, reserved.right - 150, reserved.bottom - 20, 220, 130, TRUE);
            ::ShowWindow(d.m_hWnd, SW_SHOW);
            ownerRect = WindowRect(d.m_hWnd);
            placed.DoModal();
            EXPECT_TRUE(setting->m_bSet) << "the work area could not be set";
            setting.reset();
        }))
        .Then(placed.Step([&](TestDialog& p) {
            child = WindowRect(p.m_hWnd);
            p.EndDialog(1);
        }))
        .Then(owner.Step([](TestDialog& d) { d.EndDialog(1); }));
    EXPECT_EQ(owner.DoModal(), 1);

    EXPECT_GE(child.left, monitorWork.left);
    EXPECT_GE(child.top, monitorWork.top);
    EXPECT_LE(child.right, monitorWork.right);
    EXPECT_LE(child.bottom, monitorWork.bottom);
    if (RunsOnWine())
    {
        EXPECT_TRUE(::EqualRect(&monitorWork, &screen)) << "Wine's monitor took the work area";
        EXPECT_NEAR(Centre(child).x, Centre(ownerRect).x, 1) << "pulled into the desktop's work area";
        EXPECT_NEAR(Centre(child).y, Centre(ownerRect).y, 1) << "pulled into the desktop's work area";
    }
    else
    {
        EXPECT_EQ(monitorWork.right, screen.right - 80);
        EXPECT_EQ(child.right, monitorWork.right);
        EXPECT_EQ(child.bottom, monitorWork.bottom);
    }
}

struct EndingCase
{
    const char* pszName;
    UINT nTemplate;
    // Focus the control with this id first (0: leave the focus alone).
    int nFocusId;
    UINT vk;       // a key posted to the focused control, or 0
    UINT nMessage; // else this message sent to the dialog
    INT_PTR nExpected;
    const char* pszExpectedHandler;
};

class DialogEnding : public ::testing::TestWithParam<EndingCase>
{
};

TEST_P(DialogEnding, EndsWithTheExpectedResult)
{
    const EndingCase& c = GetParam();
    SCOPED_TRACE(c.pszName);
    TestDialog dialog(c.nTemplate);
    DialogSteps steps;
    steps
        .Then(dialog.Step([&](TestDialog& d) {
            // As the dialog manager moves the focus, so that a focused push
            // button becomes the default one.
            if (c.nFocusId != 0)
                d.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(d.GetDlgItem(c.nFocusId)), TRUE);
        }))
        // A key goes where the focus is, which the system puts into the
        // dialog once it has activated it: under load, maybe after the first
        // step. The watchdog bounds the wait.
        .Until([&] {
            const HWND hFocus = ::GetFocus();
            return c.vk == 0 || (hFocus != nullptr && ::IsChild(dialog.m_hWnd, hFocus));
        })
        .Then(dialog.Step([&](TestDialog& d) {
            if (c.vk != 0)
                PostKey(::GetFocus(), c.vk);
            else
                d.Post(c.nMessage);
        }))
        // Only where the key or message did not end the dialog.
        .Otherwise(dialog.Step([](TestDialog& d) { d.EndDialog(-7); }));
    EXPECT_EQ(dialog.DoModal(), c.nExpected);
    const bool bLogged =
        std::find(dialog.m_log.begin(), dialog.m_log.end(), c.pszExpectedHandler) != dialog.m_log.end();
    EXPECT_TRUE(bLogged) << c.pszExpectedHandler << " was not called";
}

INSTANTIATE_TEST_SUITE_P(
    KeysAndButtons, DialogEnding,
    ::testing::Values(
        EndingCase{"Enter presses the default button", IDD_TEST, IDC_EDIT_FIRST, VK_RETURN, 0, IDOK, "OnOK"},
        EndingCase{"Enter on a focused push button presses it", IDD_TEST, IDC_OTHER, VK_RETURN, 0, -7, "OnOther"},
        EndingCase{"Enter without any button is OK", IDD_TEST_NO_BUTTONS, IDC_EDIT_FIRST, VK_RETURN, 0, IDOK, "OnOK"},
        EndingCase{"Escape is Cancel", IDD_TEST, IDC_EDIT_FIRST, VK_ESCAPE, 0, IDCANCEL, "OnCancel"},
        EndingCase{"Escape without any button is Cancel", IDD_TEST_NO_BUTTONS, 0, VK_ESCAPE, 0, IDCANCEL, "OnCancel"},
        EndingCase{"the close box is Cancel", IDD_TEST, 0, 0, WM_CLOSE, IDCANCEL, "OnCancel"},
        EndingCase{"the close box without buttons is Cancel", IDD_TEST_NO_BUTTONS, 0, 0, WM_CLOSE, IDCANCEL,
                   "OnCancel"}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

TEST(ModalDialog, ShowsTemplateTextsOutsideTheAnsiCodePageAsWritten)
{
    TestDialog dialog(IDD_TEST);
    std::wstring caption, text;
    CString ansiFirst;
    DialogSteps steps;
    steps.Then(dialog.Step([&](TestDialog& d) {
        wchar_t szText[32] = {};
        // The caption goes through the framework's own window procedure, the
        // control's text does not: an ANSI subclass would narrow the first.
        ::GetWindowTextW(d.m_hWnd, szText, 32);
        caption = szText;
        ::GetWindowTextW(d.GetDlgItem(IDC_CYRILLIC), szText, 32);
        text = szText;
        // Our own texts still travel as single-byte texts.
        d.SetDlgItemText(IDC_EDIT_FIRST, "0x\xE9z");
        d.GetDlgItemText(IDC_EDIT_FIRST, ansiFirst);
        d.EndDialog(-7);
    }));
    EXPECT_EQ(dialog.DoModal(), -7);
    EXPECT_EQ(caption, L"\x041F\x0440\x043E\x0432\x0435\x0440\x043A\x0430");
    EXPECT_EQ(text, L"\x041F\x0430\x043C\x044F\x0442\x044C");
    EXPECT_STREQ(ansiFirst, "0x\xE9z");
}

TEST(ModalDialog, EveryDialogStaysAUnicodeWindowFromInitialisationToItsEnd)
{
    // Each dialog checks IsWindowUnicode at WM_INITDIALOG, before each step
    // and at WM_DESTROY; a nested dialog and a derived map take part too.
    for (const UINT nTemplate : {IDD_TEST, IDD_TEST_NO_BUTTONS, IDD_TEST_PLACED})
    {
        SCOPED_TRACE(nTemplate);
        TestDialog dialog(nTemplate);
        DerivedTestDialog nested(IDD_TEST, &dialog);
        DialogSteps steps;
        steps.Then(dialog.Step([&](TestDialog&) { nested.DoModal(); }))
            .Then(nested.Step([](TestDialog& n) { n.EndDialog(2); }))
            .Then(dialog.Step([](TestDialog& d) { d.EndDialog(1); }));
        EXPECT_EQ(dialog.DoModal(), 1);
        // That each stayed Unicode, ~TestDialog checks; here, that each
        // checked as often as it should: initialisation, two steps and the end.
        EXPECT_EQ(dialog.m_nUnicodeChecks, 4);
        EXPECT_EQ(nested.m_nUnicodeChecks, 3);
    }
}

TEST(Application, IsNamedAfterTheExecutableWithoutExtension)
{
    // As the user reads the name: the caption of the framework's own box.
    const ShownMessageBox shown = ShowFrameworkMessageBox("named");
    EXPECT_EQ(shown.nResult, IDOK);
    EXPECT_EQ(shown.caption, "framework_tests");
}

TEST(Application, InitInstanceFalseEndsWithoutAMessageLoop)
{
    TestApp& app = TheTestApp();
    // A loop, were one started, would end at once on this instead of hanging.
    ::PostQuitMessage(0);
    const int nRunsBefore = app.m_nRunCalls;
    EXPECT_EQ(RunApplication(::GetModuleHandleA(nullptr)), 0);
    EXPECT_EQ(app.m_nRunCalls, nRunsBefore);
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
    }
}
