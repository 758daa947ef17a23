/*
 * Reads the selected process entry and the base and size texts afresh, then captures that range,
 * reporting through StatusLine.
 */
#include "ui/MainDialog.h"

#include "memory/ProcessList.h"
#include "ui/StatusLine.h"

CapturedBlock MainDialog::CaptureSelectedRange()
{
    const std::string entry = SelectedProcessLabel(m_cbProcess);
    GetDlgItemText(IDC_BASE, m_strBase);
    GetDlgItemText(IDC_SIZE, m_strSize);
    StatusLine status(*this);
    return CaptureMemory(entry.c_str(), m_strBase, m_strSize, status);
}
