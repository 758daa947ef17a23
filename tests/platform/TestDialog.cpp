/*
 * Gives the dialog tests one application object, dialogs that record what reaches them, and the
 * entry point. The message maps route messages to handlers that log or count, and several then
 * call Default so that normal processing goes on. Unicode checks from initialisation to WM_DESTROY
 * feed one flag, which the destructor turns into a test result.
 */
#include "TestDialog.h"

#include <gtest/gtest.h>

#include "FrameworkTestIds.h"
#include "GuardedHeap.h"

#include <windows.h>
#include <commctrl.h>

#include <utility>

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
    ON_COMMAND(ID_HELP, &TestApp::OnHelpCounted)
END_MESSAGE_MAP()

TestApp& TheTestApp()
{
    static TestApp app;
    return app;
}

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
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

std::function<void()> TestDialog::Step(std::function<void(TestDialog&)> act)
{
    // The step keeps a pointer to this dialog, so the dialog must outlive any steps still to run.
    return [this, act = std::move(act)] {
        CheckUnicode();
        act(*this);
    };
}

BOOL TestDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckUnicode();
    m_log.push_back("init");
    return TRUE;
}

void TestDialog::DoDataExchange(CDataExchange* pDX)
{
    if (!m_bExchange)
        return;
    // Each length check directly follows its own control's exchange, because a failed check goes
    // back to the control exchanged last. The starting "first" just fits its limit of 5; a sixth
    // character would fail.
    DDX_Text(pDX, IDC_EDIT_FIRST, m_strFirst);
    DDV_MaxChars(pDX, m_strFirst, 5);
    DDX_Text(pDX, IDC_STATIC_TEXT, m_strStatic);
    DDV_MaxChars(pDX, m_strStatic, 8);
    DDX_Text(pDX, IDC_EDIT_SECOND, m_strSecond);
    DDV_MaxChars(pDX, m_strSecond, 10);
}

void TestDialog::OnOK()
{
    // Logged before the base call, so the entry is there even if the dialog stays open.
    m_log.push_back("OnOK");
    CDialog::OnOK();
}

void TestDialog::OnCancel()
{
    m_log.push_back("OnCancel");
    CDialog::OnCancel();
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
    // One failed check is enough: nothing sets the flag back to true.
    if (!::IsWindowUnicode(m_hWnd))
        m_bStayedUnicode = false;
}

void TestDialog::OnOther()
{
    m_log.push_back("OnOther");
}

void TestDialog::OnSysCommand(UINT nID, LPARAM lParam)
{
    // SC_CLOSE with a zero lParam is logged as "OnSysCommand 61536 0".
    m_log.push_back("OnSysCommand " + std::to_string(nID) + " " + std::to_string(lParam));
    if (nID == SC_CLOSE)
    {
        // A static's new text is painted at once, which sends the dialog
        // WM_CTLCOLORSTATIC while this handler runs: Default below must
        // still process SC_CLOSE, not the nested message.
        const int nBefore = m_nCtlColorStatic;
        SetDlgItemText(IDC_STATIC_TEXT, "closing");
        // Only the messages that came during the text change are added: a count going from 3 to 4
        // adds 1.
        m_nCtlColorDuringClose += m_nCtlColorStatic - nBefore;
    }
    // This one command ends here; the others, SC_CLOSE included, go on to default processing.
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
    // The cast holds because NMUPDOWN begins with its NMHDR.
    const auto* pUpDown = reinterpret_cast<const NMUPDOWN*>(pHeader);
    m_log.push_back("OnSpinDelta " + std::to_string(pUpDown->iDelta));
    // A refused change shows that the handler's result reaches the control.
    *pResult = 1;
}

void DerivedTestDialog::OnOtherDerived()
{
    m_log.push_back("OnOtherDerived");
}

namespace
{

// Whatever test wrote past a heap buffer, the run fails.
class NoHeapOverrun : public ::testing::Environment
{
public:
    void TearDown() override
    {
        // Runs once after all the tests, so an overrun fails the run without naming the test that
        // caused it.
        EXPECT_EQ(GuardedHeapOverruns(), 0u)
            << "heap buffers written past; the last held " << GuardedHeapLastOverrunSize() << " bytes";
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Creates the application object before any test can open a dialog; as a function static it
    // lasts until the program exits.
    TheTestApp();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new NoHeapOverrun);
    return RUN_ALL_TESTS();
}
