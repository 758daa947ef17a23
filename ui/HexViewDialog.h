// The hex view window: a captured block one page at a time, 32 lines of 16
// bytes, one line a step with the mouse wheel and 512 bytes a step with the
// up-down control.
//
// To use: construct, set m_pData, m_nSize and m_pszTitle, leave m_nOffset at
// 0 and call DoModal. The window only borrows the block and the title: both
// stay the opener's and must live until DoModal returns.
#pragma once

#include "platform/Framework.h"
#include "ui/resource.h"

#include <cstdint>

class HexViewDialog : public CDialog
{
public:
    enum { IDD = IDD_HEXVIEW };

    explicit HexViewDialog(CWnd* pParent = nullptr);

    const uint8_t* m_pData;
    uint32_t m_nSize;
    // Null keeps the template's empty caption.
    const char* m_pszTitle;
    // The block offset of the page's first byte: after every step below
    // m_nSize, or 0.
    uint32_t m_nOffset;

protected:
    // The window has no data-bound control.
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    BOOL OnMouseWheel(UINT nFlags, short zDelta, POINT pt);
    void OnSpinDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
    void RenderPage();

    DECLARE_MESSAGE_MAP()
};
