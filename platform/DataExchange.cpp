#include "platform/DataExchange.h"

#include "platform/CWinApp.h"

#include <string>

namespace
{

bool IsEditControl(HWND hWnd)
{
    char szClass[16] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    return ::lstrcmpiA(szClass, "Edit") == 0;
}

} // namespace

HWND CDataExchange::PrepareCtrl(int nID)
{
    m_hLastControl = m_pDlgWnd->GetDlgItem(nID);
    return m_hLastControl;
}

void CDataExchange::FocusFailedControl() const
{
    if (m_hLastControl == nullptr)
        return;
    ::SetFocus(m_hLastControl);
    if (IsEditControl(m_hLastControl))
        ::SendMessageA(m_hLastControl, EM_SETSEL, 0, -1);
}

void DDX_Control(CDataExchange* pDX, int nID, CWnd& rControl)
{
    if (pDX->m_bFailed)
        return;
    // A dialog shown again binds the control of its new window.
    rControl.m_hWnd = pDX->PrepareCtrl(nID);
}

void DDX_Text(CDataExchange* pDX, int nID, CString& rValue)
{
    if (pDX->m_bFailed)
        return;
    pDX->PrepareCtrl(nID);
    if (pDX->m_bSaveAndValidate)
        pDX->m_pDlgWnd->GetDlgItemText(nID, rValue);
    else
        pDX->m_pDlgWnd->SetDlgItemText(nID, rValue);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bFailed)
        return;
    const HWND hControl = pDX->LastControl();
    if (!pDX->m_bSaveAndValidate)
    {
        if (hControl != nullptr && IsEditControl(hControl))
            ::SendMessageA(hControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
        return;
    }
    // An edit is a Unicode window: its typing limit counts UTF-16
    // characters, so its text is measured in them and whatever it took
    // passes, on a double-byte code page too. Any other control (the status
    // line) is measured in the bytes of the program's own text.
    const bool bEdit = hControl != nullptr && IsEditControl(hControl);
    const int nLength = bEdit ? ::GetWindowTextLengthW(hControl) : value.GetLength();
    if (nLength <= nChars)
        return;

    std::string text = "Please enter no more than %1 characters.";
    text.replace(text.find("%1"), 2, std::to_string(nChars));
    CWinApp::ShowMessageBox(pDX->m_pDlgWnd->m_hWnd, text.c_str(), MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}
