#include "ui/HexViewDialog.h"

#include "hexview/HexPage.h"
#include "ui/HexViewBlankBytes.h"

#include <commctrl.h>

namespace
{

constexpr uint32_t kLineStep = kHexLineBytes;
constexpr uint32_t kPageStep = kHexLineBytes * kHexPageLines;
static_assert(kPageStep == 512);

// Toward the start: never below the block's first byte.
uint32_t StepBack(uint32_t nOffset, uint32_t nStep)
{
    return nOffset <= nStep ? 0 : nOffset - nStep;
}

// Toward the end: a step that would reach or pass the end lands on the
// block's last 16 bytes, a single line (the whole block, when it is shorter).
uint32_t StepForward(uint32_t nOffset, uint32_t nStep, uint32_t nSize)
{
    const uint32_t nNext = nOffset + nStep;
    // nNext < nOffset: the step wrapped past the top of the 32-bit range.
    if (nNext < nOffset || nNext >= nSize)
        return nSize < kHexLineBytes ? 0 : nSize - kHexLineBytes;
    return nNext;
}

} // namespace

BEGIN_MESSAGE_MAP(HexViewDialog, CDialog)
    ON_WM_MOUSEWHEEL(&HexViewDialog::OnMouseWheel)
    ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN, &HexViewDialog::OnSpinDeltaPos)
END_MESSAGE_MAP()

HexViewDialog::HexViewDialog(CWnd* pParent)
    : CDialog(IDD, pParent), m_pData(nullptr), m_nSize(0), m_pszTitle(nullptr), m_nOffset(0)
{
}

void HexViewDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}

BOOL HexViewDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The character column shows '&' as itself, like every byte from 0x20
    // up; the page control would otherwise take it for a mnemonic prefix,
    // hide it and underline the character after it.
    const HWND hPage = GetDlgItem(IDC_HEXTEXT);
    ::SetWindowLongA(hPage, GWL_STYLE, ::GetWindowLongA(hPage, GWL_STYLE) | SS_NOPREFIX);
    if (m_pszTitle != nullptr)
        SetWindowText(m_pszTitle);
    RenderPage();
    return TRUE;
}

// Only the sign of the wheel's turn counts: one line a message, however far.
BOOL HexViewDialog::OnMouseWheel(UINT, short zDelta, POINT)
{
    if (zDelta > 0)
        m_nOffset = StepBack(m_nOffset, kLineStep);
    else if (zDelta < 0)
        m_nOffset = StepForward(m_nOffset, kLineStep, m_nSize);
    RenderPage();
    return static_cast<BOOL>(Default());
}

// With the control's default range the upper arrow proposes a negative
// change and the lower one a positive change; only the sign counts.
void HexViewDialog::OnSpinDeltaPos(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pUpDown = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
    if (pUpDown->iDelta < 0)
        m_nOffset = StepBack(m_nOffset, kPageStep);
    else if (pUpDown->iDelta > 0)
        m_nOffset = StepForward(m_nOffset, kPageStep, m_nSize);
    RenderPage();
    // Lets the control take the change of its position.
    *pResult = 0;
}

void HexViewDialog::RenderPage()
{
    // No page (no block, or an offset past its end): the control keeps its text.
    if (const std::optional<std::string> page = FormatHexPage(m_pData, m_nSize, m_nOffset, AnsiBlankBytes()))
        SetDlgItemText(IDC_HEXTEXT, page->c_str());
}
