#include "TestDialog.h"

#include <windows.h>
#include <commctrl.h>

#include "FrameworkTestIds.h"

#include <gtest/gtest.h>

namespace {

// Steps run on a timer: the system hands out a timer message only when no
// posted or input message is waiting, so whatever a step posted or typed
// has been handled when the next one runs.
constexpr UINT_PTR kStepTimer = 76;
constexpr UINT_PTR kWatchdogTimer = 77;
// No test dialog should live this long; the watchdog ends it so a broken
// test fails instead of hanging.
constexpr UINT kWatchdogMs = 15000;

} // namespace

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
    ON_COMMAND(ID_HELP, &TestApp::OnHelpCounted)
END_MESSAGE_MAP()

TestApp& TheTestApp()
{
    static TestApp app;
    return app;
}

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
    ON_MESSAGE(WM_TIMER, &TestDialog::OnTimer)
    ON_MESSAGE(WM_CTLCOLORSTATIC, &TestDialog::OnCtlColorStatic)
    ON_MESSAGE(WM_DESTROY, &TestDialog::OnDestroy)
    ON_BN_CLICKED(IDC_OTHER, &TestDialog::OnOther)
    ON_WM_SYSCOMMAND(&TestDialog::OnSysCommand)
    ON_WM_MOUSEWHEEL(&TestDialog::OnMouseWheel)
    ON_NOTIFY(UDN_DELTAPOS, IDC_SPINNER, &TestDialog::OnSpinDelta)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(DerivedTestDialog, TestDialog)
    ON_BN_CLICKED(IDC_OTHER, &DerivedTestDialog::OnOtherDerived)
END_MESSAGE_MAP()

TestDialog::~TestDialog()
{
    EXPECT_TRUE(m_bStayedUnicode) << "dialog " << m_nIDTemplate << " became an ANSI window";
}

void TestDialog::PostKey(HWND hTarget, UINT vk)
{
    ::PostMessageA(hTarget, WM_KEYDOWN, vk, 1);
    ::PostMessageA(hTarget, WM_KEYUP, vk, 1 | (1u << 30) | (1u << 31));
}

void TestDialog::TypeKey(UINT vk, bool bDown)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(vk);
    input.ki.dwFlags = bDown ? 0 : KEYEVENTF_KEYUP;
    ::SendInput(1, &input, sizeof input);
}

BOOL TestDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckUnicode();
    m_log.push_back("init");
    ::SetTimer(m_hWnd, kWatchdogTimer, kWatchdogMs, nullptr);
    ::SetTimer(m_hWnd, kStepTimer, 1, nullptr);
    return TRUE;
}

void TestDialog::DoDataExchange(CDataExchange* pDX)
{
    if (!m_bExchange)
        return;
    DDX_Text(pDX, IDC_EDIT_FIRST, m_strFirst);
    DDV_MaxChars(pDX, m_strFirst, 5);
    DDX_Text(pDX, IDC_STATIC_TEXT, m_strStatic);
    DDV_MaxChars(pDX, m_strStatic, 8);
    DDX_Text(pDX, IDC_EDIT_SECOND, m_strSecond);
    DDV_MaxChars(pDX, m_strSecond, 10);
}

void TestDialog::OnOK()
{
    m_log.push_back("OnOK");
    CDialog::OnOK();
}

void TestDialog::OnCancel()
{
    m_log.push_back("OnCancel");
    CDialog::OnCancel();
}

LRESULT TestDialog::OnTimer(WPARAM wParam, LPARAM)
{
    if (wParam == kStepTimer)
    {
        ::KillTimer(m_hWnd, kStepTimer);
        if (m_nStep < m_steps.size())
        {
            const Step step = m_steps[m_nStep++];
            CheckUnicode();
            step(*this);
            if (m_hWnd != nullptr)
                ::SetTimer(m_hWnd, kStepTimer, 1, nullptr);
        }
        return 0;
    }
    if (wParam != kWatchdogTimer)
        return Default();
    ADD_FAILURE() << "test dialog " << m_nIDTemplate << " still open after its last step";
    if (HWND hBox = FindMessageBox(m_hWnd))
        ::EndDialog(hBox, IDOK);
    EndDialog(-99);
    return 0;
}

LRESULT TestDialog::OnCtlColorStatic(WPARAM, LPARAM)
{
    ++m_nCtlColorStatic;
    return Default();
}

LRESULT TestDialog::OnDestroy(WPARAM, LPARAM)
{
    CheckUnicode();
    return Default();
}

void TestDialog::CheckUnicode()
{
    ++m_nUnicodeChecks;
    if (!::IsWindowUnicode(m_hWnd))
        m_bStayedUnicode = false;
}

void TestDialog::OnOther()
{
    m_log.push_back("OnOther");
}

void TestDialog::OnSysCommand(UINT nID, LPARAM lParam)
{
    m_log.push_back("OnSysCommand " + std::to_string(nID) + " " + std::to_string(lParam));
    if (nID == SC_CLOSE)
    {
        // A static's new text is painted at once, which sends the dialog
        // WM_CTLCOLORSTATIC while this handler runs: Default below must
        // still process SC_CLOSE, not the nested message.
        const int nBefore = m_nCtlColorStatic;
        SetDlgItemText(IDC_STATIC_TEXT, "closing");
        m_nCtlColorDuringClose += m_nCtlColorStatic - nBefore;
    }
    if (nID != 0x1234)
        Default();
}

BOOL TestDialog::OnMouseWheel(UINT nFlags, short zDelta, POINT pt)
{
    m_log.push_back("OnMouseWheel " + std::to_string(nFlags) + " " + std::to_string(zDelta) + " " +
                    std::to_string(pt.x) + "," + std::to_string(pt.y));
    return static_cast<BOOL>(Default());
}

void TestDialog::OnSpinDelta(NMHDR* pHeader, LRESULT* pResult)
{
    const auto* pUpDown = reinterpret_cast<const NMUPDOWN*>(pHeader);
    m_log.push_back("OnSpinDelta " + std::to_string(pUpDown->iDelta));
    // A refused change shows that the handler's result reaches the control.
    *pResult = 1;
}

void DerivedTestDialog::OnOtherDerived()
{
    m_log.push_back("OnOtherDerived");
}

namespace {

struct BoxSearch
{
    HWND hOwner;
    HWND hFound;
};

BOOL CALLBACK FindBoxOf(HWND hWnd, LPARAM lParam)
{
    auto* pSearch = reinterpret_cast<BoxSearch*>(lParam);
    char szClass[16] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    if (std::string(szClass) == "#32770" && ::GetWindow(hWnd, GW_OWNER) == pSearch->hOwner &&
        ::GetDlgItem(hWnd, 0xFFFF) != nullptr)
    {
        pSearch->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

bool RunsOnWine()
{
    const HMODULE hNtdll = ::GetModuleHandleA("ntdll.dll");
    return hNtdll != nullptr && ::GetProcAddress(hNtdll, "wine_get_version") != nullptr;
}

HWND FindMessageBox(HWND hOwner)
{
    BoxSearch search{hOwner, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindBoxOf, reinterpret_cast<LPARAM>(&search));
    return search.hFound;
}

std::string MessageBoxText(HWND hBox)
{
    char szText[512] = {};
    ::GetDlgItemTextA(hBox, 0xFFFF, szText, sizeof szText);
    return szText;
}

int main(int argc, char** argv)
{
    TheTestApp();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
