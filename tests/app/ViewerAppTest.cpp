// The application object in-process: it is the one application, its map
// hands F1's command to the framework's help, and InitInstance runs the main
// dialog as the main window to its end and always gives FALSE.
#include <gtest/gtest.h>

#include "DialogSteps.h"
#include "FrameworkMessageBox.h"
#include "HelperPath.h"
#include "UserInput.h"
#include "app/ViewerApp.h"
#include "ui/MainDialog.h"

#include <windows.h>

#include <string>

TEST(ViewerApp, IsTheApplicationNamedAfterItsExecutable)
{
    EXPECT_EQ(CWinApp::Current(), &g_app);
    // As the user reads the name: the caption of the framework's own box.
    const ShownMessageBox shown = ShowFrameworkMessageBox("named");
    EXPECT_EQ(shown.nResult, IDOK);
    EXPECT_EQ(shown.caption, "app_tests");
}

// F1 in a framework dialog becomes the command ID_HELP, which goes on to the
// application's map when the dialog's own map does not list it; the framework's
// tests type it with an application that counts the calls (MessageMapTest).
// Here, the program's part: the main dialog leaves the command to the
// application, whose map hands it to the framework's help.
TEST(ViewerApp, F1InTheMainDialogReachesTheFrameworksHelpThroughTheApplicationsMap)
{
    const MessageMapEntry* pEntry = g_app.FindMessageEntry(WM_COMMAND, 0, ID_HELP);
    ASSERT_NE(pEntry, nullptr) << "the application's map lists no ID_HELP";
    EXPECT_EQ(pEntry->pfnThunk, &messagemap_detail::Command<&CWinApp::OnHelp>) << "ID_HELP goes elsewhere than OnHelp";
    const MainDialog main;
    EXPECT_EQ(main.FindMessageEntry(WM_COMMAND, 0, ID_HELP), nullptr)
        << "the main dialog keeps ID_HELP from the application";
}

TEST(ViewerApp, InitInstanceRunsTheMainDialogAsTheMainWindowAndGivesFalse)
{
    // A WM_COMMAND whose wParam is just the button's id has 0 in its high word, which is
    // BN_CLICKED, so it reads as a click.
    const struct
    {
        const char* pszHow;
        UINT nMessage;
        WPARAM wParam;
    } endings[] = {{"close box", WM_CLOSE, 0}, {"Cancel", WM_COMMAND, IDCANCEL}, {"OK", WM_COMMAND, IDOK}};
    for (size_t i = 0; i < std::size(endings); ++i)
    {
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << endings[i].pszHow);
        MainDialog* pMain = nullptr;
        HWND hMain = nullptr;
        DialogSteps steps;
        steps.Until([&] { return g_app.m_pMainWnd && ::IsWindowVisible(g_app.m_pMainWnd->m_hWnd); })
            .Then([&] {
                // Gives null for a window of another class, which the check after the run reports.
                // The pointer is only compared with null there, never followed, since the dialog
                // has ended by then.
                pMain = dynamic_cast<MainDialog*>(g_app.m_pMainWnd);
                hMain = g_app.m_pMainWnd->m_hWnd;
                EXPECT_EQ(WindowText(hMain), "Kavoster");
                EXPECT_EQ(::GetWindow(hMain, GW_OWNER), nullptr);
                EXPECT_TRUE(::IsWindowUnicode(hMain)) << "the main dialog became an ANSI window";
                ::PostMessageA(hMain, endings[i].nMessage, endings[i].wParam, 0);
            })
            .Otherwise([] { EndAllDialogs(-7); });
        EXPECT_EQ(g_app.InitInstance(), FALSE);
        EXPECT_NE(pMain, nullptr) << "the main window was no MainDialog";
        EXPECT_FALSE(::IsWindow(hMain));
        EXPECT_EQ(g_app.m_pMainWnd, nullptr) << "the pointer outlived the dialog";
    }
}

TEST(ViewerApp, WithoutTheDialogTemplateEndsTheSameWayAndKeepsNoPointerToTheDialog)
{
    // Resources that hold no dialog: the main dialog cannot be created.
    const HMODULE hNoDialogs =
        ::LoadLibraryExA(HelperPath("kav_exit_at_once.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // Comes before g_app is altered, because a failed ASSERT leaves the test at once and would
    // skip the restoring below.
    ASSERT_NE(hNoDialogs, nullptr) << ::GetLastError();
    const HINSTANCE hOwn = g_app.m_hInstance;
    g_app.m_hInstance = hNoDialogs;
    const BOOL bResult = g_app.InitInstance();
    // Restored before the module is freed and before the checks, so that g_app never holds the
    // handle of an unloaded module and later tests find their own resources again.
    g_app.m_hInstance = hOwn;
    ::FreeLibrary(hNoDialogs);
    EXPECT_EQ(bResult, FALSE);
    EXPECT_EQ(g_app.m_pMainWnd, nullptr);
}

TEST(ViewerApp, TheStartUpEndsWithTheFrameworksExitCodeOnceTheDialogCloses)
{
    // Were a message loop to run after the dialog, this ends it.
    bool bPumpedAfterTheDialog = false;
    DialogSteps steps;
    steps.Until([&] { return g_app.m_pMainWnd && ::IsWindowVisible(g_app.m_pMainWnd->m_hWnd); })
        .Then([&] { ::PostMessageA(g_app.m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0); })
        .Otherwise([&] {
            // Reached only if the steps did not run to their end. The quit message then ends a
            // loop that would otherwise keep RunApplication from returning.
            bPumpedAfterTheDialog = true;
            EndAllDialogs(-7);
            ::PostQuitMessage(0);
        });
    EXPECT_EQ(RunApplication(::GetModuleHandleA(nullptr)), 0);
    EXPECT_FALSE(bPumpedAfterTheDialog);
    MSG msg;
    // Empties this thread's queue, so that a leftover message, above all WM_QUIT, cannot end the
    // dialog of a later test.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
    }
}
