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

    // Read whole, however long the box reports it: where it keeps its
    // entries in UTF-16 and we read them as ANSI, a double-byte code page
    // makes it report more than the text has. And taken whole, however long
    // it is: there a name that the snapshot cut in the middle of a character
    // ends in a lone lead byte, which the box keeps as a character of two
    // bytes, so the label comes back longer than it went in. The identifier
    // stands at its head all the same.
    CString strLabel;
    if (list.GetLBText(nIndex, strLabel) == CB_ERR)
        return std::string();
    return strLabel.Str();
}
