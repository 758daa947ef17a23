// "Dump to": the selected range of the selected process, as raw bytes, into
// the file named in the dialog.
#include "memory/DumpFile.h"
#include "ui/MainDialog.h"
#include "ui/StatusLine.h"
#include "win32/ExactAnsi.h"

void MainDialog::DumpToFile()
{
    // The capture has reported why it gave nothing, or nothing for a text
    // that does not parse; the file is not touched.
    CapturedBlock block = CaptureSelectedRange();
    if (!block)
        return;

    // The edit holds the name in UTF-16. A name with a character the code
    // page lacks has no ANSI form: the system's own conversion would give a
    // look-alike ("dumpe.txt" for "dumpę.txt" on 1252), and the write would
    // replace that other file. Such a name is a failed write.
    const std::optional<std::string> fileName = ExactWindowText(GetDlgItem(IDC_FILENAME));
    m_strFileName = fileName ? fileName->c_str() : "";
    // After a success the status line keeps the capture's "Dump complite...".
    if (!fileName || CopyMemoryToFile(block.m_pData.get(), block.m_nCount, m_strFileName) == 0)
    {
        StatusLine status(*this);
        status.Write("Error - CopyMemoryToFile");
    }
}
