// A modal dialog made from a dialog template of the application's resources.
//
// To use: derive, pass the template id to the constructor, override
// DoDataExchange and OnInitDialog as needed, and call DoModal. OK runs the
// data exchange back from the controls and ends with IDOK only when it
// succeeds; Cancel, Escape and the close box end with IDCANCEL.
#pragma once

#include "platform/CWnd.h"

class CDialog : public CWnd
{
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Runs the dialog until it ends. With no parent the application's main
    // window owns it; the owner is disabled meanwhile. -1 when the dialog
    // cannot be created.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

protected:
    // Runs the data exchange towards the controls; TRUE puts the focus on
    // the first tab stop.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    // No exception leaves it, as none leaves CWnd::WindowProc.
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) noexcept;
    bool TemplateAsksForPlacement() const;

    DECLARE_MESSAGE_MAP()
};
