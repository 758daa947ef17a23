// The about box on its own: its label from this executable's version
// resource (the program's), the focus on OK, and the ways it ends: OK,
// Enter, Escape and the close box.
#include <gtest/gtest.h>

#include "DialogSteps.h"
#include "ProgramTexts.h"
#include "UserInput.h"
#include "ui/AboutDialog.h"

TEST(AboutDialog, ShowsTheProgramsVersionWithTheFocusOnOk)
{
    const struct
    {
        const char* pszHow;
        UINT vk;       // typed, or else
        UINT nMessage; // posted to the box (0: a click on OK), with
        WPARAM wParam;
        INT_PTR nResult;
    } cases[] = {
        {"OK", 0, 0, 0, IDOK},
        {"Enter", VK_RETURN, 0, 0, IDOK},
        {"Escape", VK_ESCAPE, 0, 0, IDCANCEL},
        {"the close box", 0, WM_CLOSE, 0, IDCANCEL},
        {"Close on its system menu", 0, WM_SYSCOMMAND, SC_CLOSE, IDCANCEL},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << cases[i].pszHow);
        AboutDialog about;
        DialogSteps steps;
        steps.Until([&] { return ::IsWindowVisible(about.m_hWnd) != FALSE; })
            .Then([&] {
                EXPECT_EQ(WindowText(about.m_hWnd), "About Kavoster");
                EXPECT_EQ(ItemText(about.m_hWnd, IDC_VERSION), kVersionLabel);
                EXPECT_EQ(::GetFocus(), about.GetDlgItem(IDOK));
                ::SetForegroundWindow(about.m_hWnd);
                if (cases[i].vk != 0)
                    TypeKey(cases[i].vk);
                else if (cases[i].nMessage != 0)
                    ::PostMessageA(about.m_hWnd, cases[i].nMessage, cases[i].wParam, 0);
                else
                    ::PostMessageA(about.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                   reinterpret_cast<LPARAM>(about.GetDlgItem(IDOK)));
            })
            .Otherwise([&] { about.EndDialog(-7); });
        EXPECT_EQ(about.DoModal(), cases[i].nResult);
    }
}
