#include "ui/AboutDialog.h"

#include "ui/ModuleVersion.h"

BEGIN_MESSAGE_MAP(AboutDialog, CDialog)
END_MESSAGE_MAP()

AboutDialog::AboutDialog() : CDialog(IDD)
{
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}

BOOL AboutDialog::OnInitDialog()
{
    CDialog::OnInitDialog();

    // Read at every opening: the label always shows the file as it is now.
    const ModuleVersion version;
    char szLabel[kMaxVersionLabelLength + 1];
    FormatVersionLabel(version.m_dwVersionMS, version.m_dwVersionLS, szLabel);
    SetDlgItemText(IDC_VERSION, szLabel);
    return TRUE;
}
