// Data exchange: texts and typing limits towards the controls, and the
// refusal of an over-long text when OK reads them back.
#include <gtest/gtest.h>

#include "AnsiCodePage.h"
#include "DialogSteps.h"
#include "FrameworkTestIds.h"
#include "TestDialog.h"
#include "UserInput.h"

#include <cstdio>
#include <cstring>
#include <string>

TEST(DataExchange, InitialisationPutsTextsInAndEditLimitsOnTheControls)
{
    TestDialog dialog(IDD_TEST);
    dialog.m_bExchange = true;
    std::string first, second, staticText;
    LRESULT nFirstLimit = 0, nSecondLimit = 0;
    DialogSteps steps;
    steps.Then(dialog.Step([&](TestDialog& d) {
        first = WindowText(d.GetDlgItem(IDC_EDIT_FIRST));
        second = WindowText(d.GetDlgItem(IDC_EDIT_SECOND));
        staticText = WindowText(d.GetDlgItem(IDC_STATIC_TEXT));
        nFirstLimit = ::SendMessageA(d.GetDlgItem(IDC_EDIT_FIRST), EM_GETLIMITTEXT, 0, 0);
        nSecondLimit = ::SendMessageA(d.GetDlgItem(IDC_EDIT_SECOND), EM_GETLIMITTEXT, 0, 0);
        // Typing past the limit is refused by the edit itself.
        ::SetFocus(d.GetDlgItem(IDC_EDIT_FIRST));
        ::SendMessageA(d.GetDlgItem(IDC_EDIT_FIRST), EM_SETSEL, 0, 0);
        ::SendMessageA(d.GetDlgItem(IDC_EDIT_FIRST), WM_CHAR, 'x', 1);
        first += "|" + WindowText(d.GetDlgItem(IDC_EDIT_FIRST));
        d.EndDialog(-7);
    }));
    EXPECT_EQ(dialog.DoModal(), -7);
    EXPECT_EQ(first, "first|first");
    EXPECT_EQ(second, "second");
    EXPECT_EQ(staticText, "static");
    EXPECT_EQ(nFirstLimit, 5);
    EXPECT_EQ(nSecondLimit, 10);
}

TEST(DataExchange, OkReadsTextsBackAndATextOfExactlyTheLimitPasses)
{
    TestDialog dialog(IDD_TEST);
    dialog.m_bExchange = true;
    DialogSteps steps;
    steps.Then(dialog.Step([](TestDialog& d) {
        d.SetDlgItemText(IDC_EDIT_FIRST, "12345");
        d.SetDlgItemText(IDC_STATIC_TEXT, "12345678");
        d.SetDlgItemText(IDC_EDIT_SECOND, "");
        d.Post(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
    }));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(dialog.m_strFirst, "12345");
    EXPECT_STREQ(dialog.m_strStatic, "12345678");
    EXPECT_STREQ(dialog.m_strSecond, "");
}

namespace
{

// A character that a double-byte code page writes in two bytes (0x95 0x5C on
// 932) and that a single-byte one does not have at all (1252 and 1251 give
// "?", one byte).
constexpr wchar_t kDoubleByteCharacter = L'\x8868';

} // namespace

TEST(DataExchange, AnEditsTextIsMeasuredInTheCharactersItsTypingLimitCounts)
{
    // The first edit takes 5: five characters typed (a sixth is refused) are
    // 10 ANSI bytes on a double-byte code page, and OK takes them.
    const std::string ansi = InAnsi(std::wstring(5, kDoubleByteCharacter));
    std::printf("ANSI code page %u: five U+8868 are %zu bytes\n", ::GetACP(), ansi.size());
    EXPECT_EQ(ansi.size(), IsDoubleByteCodePage() ? 10u : 5u);

    TestDialog dialog(IDD_TEST);
    dialog.m_bExchange = true;
    int nTyped = 0;
    DialogSteps steps;
    steps
        .Then(dialog.Step([&](TestDialog& d) {
            const HWND hEdit = d.GetDlgItem(IDC_EDIT_FIRST);
            ::SetFocus(hEdit);
            ::SendMessageW(hEdit, EM_SETSEL, 0, -1);
            for (int i = 0; i < 6; ++i)
                ::SendMessageW(hEdit, WM_CHAR, kDoubleByteCharacter, 1);
            nTyped = ::GetWindowTextLengthW(hEdit);
            d.Post(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
        }))
        // A refusal box would hold the dialog open.
        .Otherwise([] { EndAllDialogs(-7); });
    EXPECT_EQ(dialog.DoModal(), IDOK) << "OK refused what the edit took";
    EXPECT_EQ(nTyped, 5) << "characters the edit took";
    EXPECT_EQ(dialog.m_strFirst.Str(), ansi);
}

TEST(DataExchange, TheStaticsTextIsMeasuredInTheBytesOfTheProgramsText)
{
    // The static takes 8: five U+8868 are 10 bytes on a double-byte code
    // page, refused; five "?" elsewhere, taken.
    const std::wstring wide(5, kDoubleByteCharacter);
    const bool bOver = InAnsi(wide).size() > 8;
    TestDialog dialog(IDD_TEST);
    dialog.m_bExchange = true;
    std::string boxText;
    DialogSteps steps;
    steps.Then(dialog.Step([&](TestDialog& d) {
        ::SetWindowTextW(d.GetDlgItem(IDC_STATIC_TEXT), wide.c_str());
        d.Post(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
    }));
    if (bOver)
    {
        steps.Then(dialog.Step([&](TestDialog& d) {
            const HWND hBox = FindOwnedWindow(d.m_hWnd, kMessageBoxTextId);
            if (hBox == nullptr)
                return;
            boxText = ItemText(hBox, kMessageBoxTextId);
            ::PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }));
    }
    steps.Otherwise([] { EndAllDialogs(-7); });
    EXPECT_EQ(dialog.DoModal(), bOver ? -7 : IDOK);
    EXPECT_EQ(boxText, bOver ? "Please enter no more than 8 characters." : "");
}

struct RefusalCase
{
    int nId; // the control given an over-long text
    const char* pszText;
    const char* pszExpectedBox;
    bool bEdit;
};

class DataExchangeRefusal : public ::testing::TestWithParam<RefusalCase>
{
};

TEST_P(DataExchangeRefusal, ShowsTheBoxFocusesTheControlAndKeepsTheDialogOpen)
{
    const RefusalCase& c = GetParam();
    TestDialog dialog(IDD_TEST);
    dialog.m_bExchange = true;
    std::string boxText, boxCaption;
    HWND hFocusAfter = nullptr, hControl = nullptr;
    DWORD nSelStart = 1, nSelEnd = 0;
    bool bOpenAfterBox = false;

    DialogSteps steps;
    steps
        .Then(dialog.Step([&](TestDialog& d) {
            hControl = d.GetDlgItem(c.nId);
            d.SetDlgItemText(c.nId, c.pszText);
            d.SetDlgItemText(IDC_EDIT_SECOND, "changed");
            ::SetFocus(d.GetDlgItem(IDOK));
            // The box runs its own modal loop; the next steps run inside it.
            d.Post(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
        }))
        .Then(dialog.Step([&](TestDialog& d) {
            const HWND hBox = FindOwnedWindow(d.m_hWnd, kMessageBoxTextId);
            ASSERT_NE(hBox, nullptr) << "no refusal box";
            boxText = ItemText(hBox, kMessageBoxTextId);
            char szCaption[128] = {};
            ::GetWindowTextA(hBox, szCaption, sizeof szCaption);
            boxCaption = szCaption;
            ::PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }))
        .Then(dialog.Step([&](TestDialog& d) {
            bOpenAfterBox = ::IsWindow(d.m_hWnd) && FindOwnedWindow(d.m_hWnd, kMessageBoxTextId) == nullptr;
            hFocusAfter = ::GetFocus();
            ::SendMessageA(hControl, EM_GETSEL, reinterpret_cast<WPARAM>(&nSelStart),
                           reinterpret_cast<LPARAM>(&nSelEnd));
            d.EndDialog(-7);
        }));
    EXPECT_EQ(dialog.DoModal(), -7) << "OK closed the dialog despite the refusal";
    EXPECT_EQ(boxText, c.pszExpectedBox);
    EXPECT_EQ(boxCaption, "framework_tests");
    EXPECT_TRUE(bOpenAfterBox);
    EXPECT_EQ(hFocusAfter, hControl) << "the focus did not move to the refused control";
    if (c.bEdit)
    {
        EXPECT_EQ(nSelStart, 0u);
        EXPECT_EQ(nSelEnd, static_cast<DWORD>(std::strlen(c.pszText))) << "the refused text was not selected";
    }
    // The exchange stopped at the refusal: the field after it was not read back.
    EXPECT_STREQ(dialog.m_strSecond, "second");
}

INSTANTIATE_TEST_SUITE_P(
    OverLongTexts, DataExchangeRefusal,
    ::testing::Values(RefusalCase{IDC_EDIT_FIRST, "123456", "Please enter no more than 5 characters.", true},
                      RefusalCase{IDC_STATIC_TEXT, "123456789", "Please enter no more than 8 characters.", false}),
    [](const auto& param) { return param.index == 0 ? std::string("Edit") : std::string("Static"); });
