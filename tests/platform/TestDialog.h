// A dialog for tests of the dialog layer: it logs what its handlers saw and
// checks that it stays a Unicode window. Tests drive it with DialogSteps:
//
//     TestDialog dialog(IDD_TEST);
//     DialogSteps steps;
//     steps.Then(dialog.Step([](TestDialog& d) { ... }));
//     EXPECT_EQ(dialog.DoModal(), ...);
#pragma once

#include "platform/Framework.h"

#include <functional>
#include <string>
#include <vector>

class TestApp : public CWinApp
{
public:
    TestApp() : CWinApp(nullptr) {}
    int m_nHelpCalls = 0;
    int m_nRunCalls = 0;
    int Run() override
    {
        ++m_nRunCalls;
        return CWinApp::Run();
    }

private:
    void OnHelpCounted()
    {
        ++m_nHelpCalls;
        OnHelp();
    }
    DECLARE_MESSAGE_MAP()
};

TestApp& TheTestApp();

class TestDialog : public CDialog
{
public:
    explicit TestDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr) : CDialog(nIDTemplate, pParentWnd) {}
    // Every dialog of every test checks that it stayed a Unicode window.
    ~TestDialog() override;

    // A step for DialogSteps that acts on this dialog, after checking that
    // it is still a Unicode window.
    std::function<void()> Step(std::function<void(TestDialog&)> act);

    bool m_bExchange = false; // exchange the fields below in DoDataExchange
    CString m_strFirst = "first";
    CString m_strSecond = "second";
    CString m_strStatic = "static";
    std::vector<std::string> m_log; // what the handlers saw, in order
    // IsWindowUnicode held at WM_INITDIALOG, at every step and at WM_DESTROY;
    // m_nUnicodeChecks counts the checks, so a dialog that never ran shows.
    bool m_bStayedUnicode = true;
    int m_nUnicodeChecks = 0;
    // How many WM_CTLCOLORSTATIC messages arrived nested inside the
    // SC_CLOSE handler.
    int m_nCtlColorDuringClose = 0;

    void Post(UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0) { ::PostMessageA(m_hWnd, nMessage, wParam, lParam); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

private:
    // WM_CTLCOLORSTATIC messages handled.
    int m_nCtlColorStatic = 0;

    LRESULT OnCtlColorStatic(WPARAM, LPARAM);
    LRESULT OnDestroy(WPARAM, LPARAM);
    void CheckUnicode();
    void OnOther();
    void OnSysCommand(UINT nID, LPARAM lParam);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, POINT pt);
    void OnSpinDelta(NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

// A second layer of map, to prove what a derived map does not list reaches
// the base's, and that the derived entry wins where both list a message.
class DerivedTestDialog : public TestDialog
{
public:
    using TestDialog::TestDialog;

private:
    void OnOtherDerived();
    DECLARE_MESSAGE_MAP()
};
