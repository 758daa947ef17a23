#include "platform/CDialog.h"

#include <cstring>

#include <commctrl.h>

#include "platform/CWinApp.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

namespace {

// Common controls (the up-down control among them) must be registered
// before a template that uses them is created.
void RegisterCommonControls()
{
    static const bool bDone = [] {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
        return ::InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)bDone;
}

} // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

INT_PTR CDialog::DoModal()
{
    RegisterCommonControls();

    HWND hOwner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (hOwner == nullptr)
    {
        CWinApp* pApp = CWinApp::Current();
        if (pApp && pApp->m_pMainWnd && pApp->m_pMainWnd != this)
            hOwner = pApp->m_pMainWnd->m_hWnd;
    }
    // Only a top-level window can own a dialog.
    if (hOwner != nullptr)
        hOwner = ::GetAncestor(hOwner, GA_ROOT);

    // Templates hold their texts in UTF-16. Made as an ANSI dialog, Wine
    // would narrow them through the ANSI code page and lose every letter
    // outside it (the about box's Russian description on a Western system),
    // so the dialog is made from the template as it stands; our own texts
    // still go through the ...A calls.
    return ::DialogBoxParamW(CWinApp::ResourceHandle(), MAKEINTRESOURCEW(m_nIDTemplate), hOwner,
                             &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
}

void CDialog::EndDialog(int nResult)
{
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

bool CDialog::TemplateAsksForPlacement() const
{
    const HINSTANCE hInstance = CWinApp::ResourceHandle();
    const HRSRC hResource = ::FindResourceA(hInstance, MAKEINTRESOURCEA(m_nIDTemplate), MAKEINTRESOURCEA(5));
    const HGLOBAL hData = hResource ? ::LoadResource(hInstance, hResource) : nullptr;
    const auto* pTemplate = static_cast<const BYTE*>(hData ? ::LockResource(hData) : nullptr);
    if (pTemplate == nullptr)
        return false;

    // An extended template starts with version 1 and signature 0xFFFF; its
    // style follows the help id and the extended style, and its position
    // follows the item count. A classic template starts with the style.
    WORD header[2];
    std::memcpy(header, pTemplate, sizeof header);
    const bool bExtended = header[0] == 1 && header[1] == 0xFFFF;
    DWORD dwStyle;
    short position[2];
    std::memcpy(&dwStyle, pTemplate + (bExtended ? 12 : 0), sizeof dwStyle);
    std::memcpy(position, pTemplate + (bExtended ? 18 : 10), sizeof position);
    if (dwStyle & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN))
        return true;
    return position[0] != 0 || position[1] != 0;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT nMessage, WPARAM, LPARAM lParam)
{
    // Everything after WM_INITDIALOG reaches the object through its window
    // procedure; this procedure is left with the dialog's default handling.
    if (nMessage != WM_INITDIALOG)
        return FALSE;

    auto* pDialog = reinterpret_cast<CDialog*>(lParam);
    pDialog->SubclassWindow(hWnd);
    if (!pDialog->TemplateAsksForPlacement())
        pDialog->CenterWindow();
    return pDialog->OnInitDialog();
}
