// The hex view with Common Controls version 6, as Kavoster.exe's manifest
// loads them: this executable carries the program's resources, manifest
// included. The process's comctl32 and the window's up-down control are
// version 6's, and the wheel and the arrows, through the system's own input,
// still step the page, each step showing the page at its offset.
#include "ui/HexViewDialog.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommonControls6.h"
#include "DialogSteps.h"
#include "TestFiles.h"
#include "UserInput.h"
#include "hexview/HexPage.h"

TEST(HexViewWithCommonControls6, RunsOnVersion6AndItsUpDownControlIsVersion6s)
{
    HMODULE hComctl = GetModuleHandleA("comctl32.dll");
    EXPECT_EQ(WhyNotCommonControls6(hComctl), "");

    const Bytes block = PatternBytes(0x1000);
    HexViewDialog view;
    view.m_pData = block.data();
    view.m_nSize = 0x1000;
    HMODULE hProcedureModule = nullptr;
    std::string className;
    DialogSteps steps;
    steps
        .Then([&] {
            const HWND hSpin = view.GetDlgItem(IDC_SPIN);
            char szName[64] = "";
            GetClassNameA(hSpin, szName, sizeof szName);
            className = szName;
            const LONG_PTR procedure = GetClassLongPtrW(hSpin, GCLP_WNDPROC);
            GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               reinterpret_cast<LPCSTR>(procedure), &hProcedureModule);
        })
        .Then([&] { view.EndDialog(IDCANCEL); });
    view.DoModal();
    ASSERT_TRUE(steps.Finished());
    EXPECT_EQ(className, "msctls_updown32");
    // The control's class is version 6's: its window procedure lies there.
    EXPECT_EQ(hProcedureModule, hComctl);
}

TEST(HexViewWithCommonControls6, TheWheelAndTheArrowsStepThePage)
{
    const Bytes block = PatternBytes(0x1000);
    HexViewDialog view;
    view.m_pData = block.data();
    view.m_nSize = 0x1000;

    struct Input
    {
        const char* pszName;
        std::function<void()> give;
        uint32_t nOffset; // m_nOffset after it
    };
    auto wheel = [](int nDelta) {
        return [nDelta] {
            INPUT input{};
            input.type = INPUT_MOUSE;
            input.mi.dwFlags = MOUSEEVENTF_WHEEL;
            input.mi.mouseData = static_cast<DWORD>(nDelta);
            SendInput(1, &input, sizeof input);
        };
    };
    auto click = [&view](SpinArrow arrow) {
        return [&view, arrow] {
            const HWND hSpin = view.GetDlgItem(IDC_SPIN);
            POINT pt = SpinArrowPoint(hSpin, arrow);
            ClientToScreen(hSpin, &pt);
            ClickAt(pt);
        };
    };
    // The wheel first: once clicked, the up-down control has the focus and
    // takes the wheel's turns itself.
    const std::vector<Input> inputs = {
        {"the wheel towards the user", wheel(-120), 0x10},
        {"the wheel towards the user again", wheel(-120), 0x20},
        {"the wheel away", wheel(120), 0x10},
        {"a click on the lower arrow", click(SpinArrow::Lower), 0x210},
        {"another on the lower arrow", click(SpinArrow::Lower), 0x410},
        {"a click on the upper arrow", click(SpinArrow::Upper), 0x210},
    };

    std::vector<uint32_t> offsets;
    std::vector<std::string> pages;
    DialogSteps steps;
    steps.Then([&] {
        SetForegroundWindow(view.m_hWnd);
        POINT pt{10, 10};
        ClientToScreen(view.GetDlgItem(IDC_HEXTEXT), &pt);
        SetCursorPos(pt.x, pt.y);
    });
    for (const Input& input : inputs)
        steps.Then(input.give).Then([&] {
            offsets.push_back(view.m_nOffset);
            pages.push_back(ItemText(view.m_hWnd, IDC_HEXTEXT));
        });
    steps.Then([&] { view.EndDialog(IDCANCEL); });
    view.DoModal();
    ASSERT_TRUE(steps.Finished());
    ASSERT_EQ(offsets.size(), inputs.size());

    for (size_t i = 0; i < inputs.size(); ++i)
    {
        SCOPED_TRACE(inputs[i].pszName);
        EXPECT_EQ(offsets[i], inputs[i].nOffset);
        EXPECT_EQ(pages[i], FormatHexPage(block.data(), 0x1000, offsets[i]).value_or("(no page)"));
    }
}
