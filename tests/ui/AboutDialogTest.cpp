// The about box on its own: its label from this executable's version
// resource (the program's), the focus on OK, and the ways it ends.
#include <gtest/gtest.h>

#include "DialogSteps.h"
#include "UserInput.h"
#include "ui/AboutDialog.h"

TEST(AboutDialog, ShowsTheProgramsVersionWithTheFocusOnOk)
{
    const struct
    {
        const char* pszHow;
        UINT vk;  // typed, or else a click on OK
        INT_PTR nResult;
    } cases[] = {{"OK", 0, IDOK}, {"Enter", VK_RETURN, IDOK}, {"Escape", VK_ESCAPE, IDCANCEL}};
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        AboutDialog about;
        DialogSteps steps;
        steps.Until([&] { return ::IsWindowVisible(about.m_hWnd) != FALSE; })
            .Then([&] {
                EXPECT_EQ(WindowText(about.m_hWnd), "About Kavoster") << "case " << i;
                EXPECT_EQ(ItemText(about.m_hWnd, IDC_VERSION), "Kavoster v. 1.1.0.2") << "case " << i;
                EXPECT_EQ(::GetFocus(), about.GetDlgItem(IDOK)) << "case " << i;
                ::SetForegroundWindow(about.m_hWnd);
                if (cases[i].vk != 0)
                    TypeKey(cases[i].vk);
                else
                    ::PostMessageA(about.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                   reinterpret_cast<LPARAM>(about.GetDlgItem(IDOK)));
            })
            .Otherwise([&] { about.EndDialog(-7); });
        EXPECT_EQ(about.DoModal(), cases[i].nResult) << "case " << i << ": " << cases[i].pszHow;
    }
}
