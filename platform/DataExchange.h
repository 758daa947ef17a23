// Data exchange between a dialog's fields and its controls.
//
// DoDataExchange lists the exchanges in order; UpdateData(FALSE) puts each
// field into its control (and each limit becomes the control's typing
// limit), UpdateData(TRUE) reads them back and stops at the first text that
// breaks its limit, after telling the user so.
#pragma once

#include "platform/CString.h"
#include "platform/CWnd.h"

class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_pDlgWnd(pDlgWnd), m_bSaveAndValidate(bSaveAndValidate) {}

    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    // Set by the first refusal; the exchanges after it do nothing.
    bool m_bFailed = false;

    // The control that the next validation is about.
    HWND PrepareCtrl(int nID);
    HWND LastControl() const { return m_hLastControl; }
    void Fail() { m_bFailed = true; }
    void FocusFailedControl() const;

private:
    HWND m_hLastControl = nullptr;
};

// Binds rControl to the dialog's control nID.
void DDX_Control(CDataExchange* pDX, int nID, CWnd& rControl);
// Exchanges the whole text of control nID with rValue.
void DDX_Text(CDataExchange* pDX, int nID, CString& rValue);
// Limits the text of the control just exchanged to nChars characters.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
