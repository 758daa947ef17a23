#include "ui/ProcessList.h"

#include "memory/ProcessLabel.h"
#include "memory/ProcessListRule.h"
#include "memory/ProcessSnapshot.h"

// The label format reads a name as far as a process entry can hold one.
static_assert(kMaxExeFileLength + 1 == sizeof(PROCESSENTRY32::szExeFile),
              "a label's name is as long as a process entry's, less its terminator");

namespace
{

// A snapshot as the list's rule walks it: the one entry record, prepared
// once and overwritten by every step, read for its identifier and name.
class SnapshotWalk final : public ProcessWalk
{
public:
    explicit SnapshotWalk(const SnapshotSteps& steps) : m_snapshot(steps) { m_entry.dwSize = sizeof m_entry; }

    bool First(ProcessRecord& record) override { return Read(m_snapshot.First(m_entry), record); }
    bool Next(ProcessRecord& record) override { return Read(m_snapshot.Next(m_entry), record); }

private:
    bool Read(bool bFound, ProcessRecord& record) const
    {
        if (bFound)
            record = {m_entry.th32ProcessID, m_entry.szExeFile};
        return bFound;
    }

    ProcessSnapshot m_snapshot;
    PROCESSENTRY32 m_entry = {};
};

} // namespace

void FillProcessList(CComboBox& list)
{
    FillProcessList(list, kSystemSnapshotSteps);
}

void FillProcessList(CComboBox& list, const SnapshotSteps& steps)
{
    // Also empties the edit field and leaves nothing selected.
    list.ResetContent();

    SnapshotWalk walk(steps);
    // Unsorted, so the entries keep the snapshot's order.
    for (const std::string& label : ListedProcessLabels(walk))
        list.AddString(label.c_str());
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
