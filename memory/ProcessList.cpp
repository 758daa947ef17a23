#include "memory/ProcessList.h"

#include <cstring>
#include <vector>

#include "memory/ProcessLabel.h"
#include "memory/ProcessSnapshot.h"

void FillProcessList(CComboBox& list)
{
    FillProcessList(list, kSystemSnapshotSteps);
}

void FillProcessList(CComboBox& list, const SnapshotSteps& steps)
{
    // Also empties the edit field and leaves nothing selected.
    list.ResetContent();

    ProcessSnapshot snapshot(steps);
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (bool bFound = snapshot.First(entry); bFound; bFound = snapshot.Next(entry))
    {
        // Unsorted, so the entries keep the snapshot's order.
        const std::string label = FormatProcessLabel(entry.th32ProcessID, entry.szExeFile);
        list.AddString(label.c_str());
    }
}

std::string SelectedProcessLabel(const CComboBox& list)
{
    const int nIndex = list.GetCurSel();
    if (nIndex == CB_ERR)
        return std::string();

    // The reported length is only an upper bound: where the box keeps its
    // entries in UTF-16 and we read them as ANSI, a double-byte code page
    // makes it report more than the text has. So the buffer is sized from
    // the report, and the label is judged by what actually arrived.
    const int nReported = list.GetLBTextLen(nIndex);
    if (nReported < 0)
        return std::string();
    std::vector<char> buffer(static_cast<size_t>(nReported) + 1, '\0');
    const int nCopied = list.GetLBText(nIndex, buffer.data());
    if (nCopied < 0)
        return std::string();

    // The text ends at its terminator, whatever count came with it.
    const size_t nLength = std::strlen(buffer.data());
    // Every entry of ours fits; anything longer was not put there by the fill.
    if (nLength > kMaxProcessLabelLength)
        return std::string();
    return std::string(buffer.data(), nLength);
}
