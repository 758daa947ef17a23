// "Dump to": the selected range of the selected process, as raw bytes, into
// the file named in the dialog.
#include "memory/DumpFile.h"
#include "ui/MainDialog.h"
#include "ui/StatusLine.h"

void MainDialog::DumpToFile()
{
    // The capture has reported why it gave nothing, or nothing for a text
    // that does not parse; the file is not touched.
    CapturedBlock block = CaptureSelectedRange();
    if (!block)
        return;

    GetDlgItemText(IDC_FILENAME, m_strFileName);
    // After a success the status line keeps the capture's "Dump complite...".
    if (CopyMemoryToFile(block.m_pData.get(), block.m_nCount, m_strFileName) == 0)
    {
        StatusLine status(*this);
        status.Write("Error - CopyMemoryToFile");
    }
}
