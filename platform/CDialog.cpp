#include "platform/CDialog.h"

#include "platform/CWinApp.h"
#include "win32/Once.h"

#include <commctrl.h>

#include <cstddef>
#include <cstring>

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

namespace
{

// Common controls (the up-down control among them) must be registered
// before a template that uses them is created.
Once g_commonControls;

void RegisterCommonControls()
{
    g_commonControls.Run([]() noexcept {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&icc);
    });
}

// The fixed head of an extended dialog template, as the system lays it out;
// the headers declare only the classic one (DLGTEMPLATE).
struct ExtendedTemplateHead
{
    WORD wDlgVer;    // 1
    WORD wSignature; // 0xFFFF
    DWORD dwHelpID;
    DWORD dwExStyle;
    DWORD dwStyle;
    WORD cDlgItems;
    short x;
    short y;
    short cx;
    short cy;
};

// Where each kind of template keeps its style and its position (x, then y).
constexpr size_t kClassicStyleOffset = offsetof(DLGTEMPLATE, style);
constexpr size_t kClassicPositionOffset = offsetof(DLGTEMPLATE, x);
constexpr size_t kExtendedStyleOffset = offsetof(ExtendedTemplateHead, dwStyle);
constexpr size_t kExtendedPositionOffset = offsetof(ExtendedTemplateHead, x);
static_assert(kClassicStyleOffset == 0 && kClassicPositionOffset == 10, "DLGTEMPLATE: style, then x after 10 bytes");
static_assert(kExtendedStyleOffset == 12 && kExtendedPositionOffset == 18,
              "extended template: style after 12 bytes, x after 18");
static_assert(offsetof(ExtendedTemplateHead, y) == kExtendedPositionOffset + sizeof(short) &&
                  offsetof(DLGTEMPLATE, y) == kClassicPositionOffset + sizeof(short),
              "y follows x");

// The dialog that this thread's DoModal is making, until the dialog manager's
// WM_INITDIALOG names it. That message carries the object's address, and so
// does any WM_INITDIALOG that another program posts or sends a dialog, with
// an address of its own choosing: only the one that names this object, while
// it is being made, to a window that has no object yet, is taken.
ThreadSlot g_makingSlot;

} // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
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

    const DWORD dwMakingSlot = g_makingSlot.Index();
    if (dwMakingSlot == TLS_OUT_OF_INDEXES)
        return -1;

    // Templates hold their texts in UTF-16. Made as an ANSI dialog, Wine
    // would narrow them through the ANSI code page and lose every letter
    // outside it (the about box's Russian description on a Western system),
    // so the dialog is made from the template as it stands; our own texts
    // still go through the ...A calls.
    void* const pOuter = ::TlsGetValue(dwMakingSlot);
    ::TlsSetValue(dwMakingSlot, this);
    const INT_PTR nResult = ::DialogBoxParamW(CWinApp::ResourceHandle(), MAKEINTRESOURCEW(m_nIDTemplate), hOwner,
                                              &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    ::TlsSetValue(dwMakingSlot, pOuter);
    return nResult;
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
    const HRSRC hResource = ::FindResourceA(hInstance, MAKEINTRESOURCEA(m_nIDTemplate), RT_DIALOG);
    const HGLOBAL hData = hResource ? ::LoadResource(hInstance, hResource) : nullptr;
    const auto* pTemplate = static_cast<const BYTE*>(hData ? ::LockResource(hData) : nullptr);
    if (pTemplate == nullptr)
        return false;

    // An extended template starts with version 1 and signature 0xFFFF, a
    // classic one with its style.
    WORD header[2];
    std::memcpy(header, pTemplate, sizeof header);
    const bool bExtended = header[0] == 1 && header[1] == 0xFFFF;
    DWORD dwStyle;
    short position[2];
    std::memcpy(&dwStyle, pTemplate + (bExtended ? kExtendedStyleOffset : kClassicStyleOffset), sizeof dwStyle);
    std::memcpy(position, pTemplate + (bExtended ? kExtendedPositionOffset : kClassicPositionOffset), sizeof position);
    if (dwStyle & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN))
        return true;
    return position[0] != 0 || position[1] != 0;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT nMessage, WPARAM, LPARAM lParam) noexcept
{
    // Everything after WM_INITDIALOG reaches the object through its window
    // procedure; this procedure is left with the dialog's default handling.
    if (nMessage != WM_INITDIALOG)
        return FALSE;
    const DWORD dwMakingSlot = g_makingSlot.Index();
    auto* pDialog = static_cast<CDialog*>(::TlsGetValue(dwMakingSlot));
    if (pDialog == nullptr || lParam != reinterpret_cast<LPARAM>(pDialog) || FromHandle(hWnd) != nullptr)
        return FALSE;
    ::TlsSetValue(dwMakingSlot, nullptr);

    // A dialog that nothing routes could not even be cancelled: it ends at
    // once, as one whose template cannot be made.
    if (!pDialog->SubclassWindow(hWnd))
    {
        ::EndDialog(hWnd, -1);
        return FALSE;
    }
    if (!pDialog->TemplateAsksForPlacement())
        pDialog->CenterWindow();
    try
    {
        return pDialog->OnInitDialog();
    }
    catch (...)
    {
        // Half initialised, but routed: TRUE puts the focus on the first
        // tab stop, so Escape, Cancel and the close box still end it.
        return TRUE;
    }
}
