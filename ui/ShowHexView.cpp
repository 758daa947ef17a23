// "HexView": the selected range of the selected process, captured once and
// shown in the hex view window until the user closes it.
#include "ui/MainDialog.h"

#include <cstdio>
#include <string>

#include "memory/HexValue.h"
#include "memory/ProcessLabel.h"
#include "memory/ProcessList.h"
#include "ui/HexViewDialog.h"

namespace
{

constexpr char kTitleFormat[] = "<%s> Base address: 0x%08X";
// "<", "> Base address: 0x" and eight digits around the entry's text.
constexpr size_t kTitleExtraLength = 1 + 18 + 8;
static_assert(sizeof(kTitleFormat) - 1 - 2 - 4 + 8 == kTitleExtraLength);
constexpr size_t kTitleSize = kMaxProcessLabelLength + kTitleExtraLength + 1;
static_assert(kTitleSize == 300);

} // namespace

void MainDialog::ShowHexView()
{
    // Parsed here for the title and again by the capture, from the same
    // text, so the title shows the address the block was read from.
    GetDlgItemText(IDC_BASE, m_strBase);
    uint32_t base = 0;
    if (!ParseHexValue(m_strBase, base))
        return;

    const std::string entry = SelectedProcessLabel(m_cbProcess);
    // Every entry of the list fits; a longer text would be cut, never overrun.
    char szTitle[kTitleSize];
    std::snprintf(szTitle, sizeof szTitle, kTitleFormat, entry.c_str(), static_cast<unsigned int>(base));

    CapturedBlock block = CaptureSelectedRange();
    if (!block)
        return;

    HexViewDialog view;
    view.m_pData = block.m_pData.get();
    view.m_nSize = block.m_nCount;
    view.m_pszTitle = szTitle;
    // However the window was closed, the command goes on alike.
    view.DoModal();
    block.m_pData.reset();
}
