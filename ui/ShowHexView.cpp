// "HexView": the selected range of the selected process, captured once and
// shown in the hex view window until the user closes it.
#include "memory/HexValue.h"
#include "memory/ProcessLabel.h"
#include "ui/HexViewDialog.h"
#include "ui/MainDialog.h"
#include "ui/ProcessList.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{

constexpr char kTitleFormat[] = "<%s> Base address: 0x%08X";
// "<", "> Base address: 0x" and eight digits around the entry's text.
constexpr size_t kTitleExtraLength = 1 + 18 + 8;
static_assert(sizeof(kTitleFormat) - 1 - 2 - 4 + 8 == kTitleExtraLength);
// With the longest label that goes into the list, 299 characters.
static_assert(kMaxProcessLabelLength + kTitleExtraLength == 299);

} // namespace

void MainDialog::ShowHexView()
{
    // Parsed here for the title and again by the capture, from the same
    // text, so the title shows the address the block was read from.
    GetDlgItemText(IDC_BASE, m_strBase);
    uint32_t base = 0;
    if (!ParseHexValue(m_strBase, base))
        return;

    // Room for the whole entry as the list gives it back, which on a
    // double-byte code page can be longer than the longest label: a title
    // cut short would lose the base address at its end.
    const std::string entry = SelectedProcessLabel(m_cbProcess);
    std::vector<char> title(entry.size() + kTitleExtraLength + 1);
    std::snprintf(title.data(), title.size(), kTitleFormat, entry.c_str(), static_cast<unsigned int>(base));

    CapturedBlock block = CaptureSelectedRange();
    if (!block)
        return;

    HexViewDialog view;
    view.m_pData = block.m_pData.get();
    view.m_nSize = block.m_nCount;
    view.m_pszTitle = title.data();
    // However the window was closed, the command goes on alike.
    view.DoModal();
    block.m_pData.reset();
}
