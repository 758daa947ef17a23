// The program's main window: the process list, the base address, size and
// file name fields, the three commands, the status line, OK and Cancel.
#pragma once

#include "memory/Capture.h"
#include "platform/Framework.h"
#include "ui/resource.h"

class MainDialog : public CDialog
{
public:
    enum { IDD = IDD_MAIN };

    explicit MainDialog(CWnd* pParent = nullptr);
    ~MainDialog() override;

    CComboBox m_cbProcess;
    CString m_strBase;
    CString m_strSize;
    CString m_strStatus;
    CString m_strFileName;
    HICON m_hIcon;

    // The commands of the three buttons; each runs to its end inside the
    // click and reports in the status line.
    void DumpToFile();
    void LaunchMapViewer();
    void ShowHexView();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnProcessSetFocus();

    // Captures the range that the dialog names at this moment: the selected
    // process entry and the base and size texts read from their controls,
    // reporting into the status line.
    CapturedBlock CaptureSelectedRange();

    DECLARE_MESSAGE_MAP()
};
