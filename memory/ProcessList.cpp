#include "memory/ProcessList.h"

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

    // Every entry of ours fits; anything longer was not put there by the fill,
    // and is not read into a buffer it would overrun.
    const int nLength = list.GetLBTextLen(nIndex);
    if (nLength < 0 || static_cast<size_t>(nLength) > kMaxProcessLabelLength)
        return std::string();

    char szLabel[kMaxProcessLabelLength + 1] = {};
    const int nCopied = list.GetLBText(nIndex, szLabel);
    if (nCopied < 0)
        return std::string();
    return std::string(szLabel, static_cast<size_t>(nCopied));
}
