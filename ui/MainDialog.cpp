#include "ui/MainDialog.h"

#include "ui/AboutDialog.h"
#include "ui/ProcessList.h"
#include "ui/StatusLine.h"

namespace
{

// Base and size are "0x" and eight hexadecimal digits.
constexpr int kMaxHexTextLength = 10;
constexpr int kMaxStatusLength = 256;
constexpr int kMaxFileNameLength = 256;

HICON LoadProgramIcon()
{
    CWinApp* pApp = CWinApp::Current();
    return pApp ? pApp->LoadIcon(IDR_MAINFRAME) : nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(MainDialog, CDialog)
    ON_WM_SYSCOMMAND(&MainDialog::OnSysCommand)
    ON_WM_PAINT(&MainDialog::OnPaint)
    ON_WM_QUERYDRAGICON(&MainDialog::OnQueryDragIcon)
    ON_CBN_SETFOCUS(IDC_PROCESS, &MainDialog::OnProcessSetFocus)
    ON_BN_CLICKED(IDC_DUMP, &MainDialog::DumpToFile)
    ON_BN_CLICKED(IDC_VMMAP, &MainDialog::LaunchMapViewer)
    ON_BN_CLICKED(IDC_HEXVIEW, &MainDialog::ShowHexView)
END_MESSAGE_MAP()

// The icon is shared by the system: it is never destroyed.
MainDialog::MainDialog(CWnd* pParent)
    : CDialog(IDD, pParent), m_strBase("0x00400000"), m_strSize("0x00001000"), m_strFileName("dump.txt"),
      m_hIcon(LoadProgramIcon())
{
}

MainDialog::~MainDialog() = default;

void MainDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROCESS, m_cbProcess);
    DDX_Text(pDX, IDC_BASE, m_strBase);
    DDV_MaxChars(pDX, m_strBase, kMaxHexTextLength);
    DDX_Text(pDX, IDC_SIZE, m_strSize);
    DDV_MaxChars(pDX, m_strSize, kMaxHexTextLength);
    DDX_Text(pDX, IDC_STATUS, m_strStatus);
    DDV_MaxChars(pDX, m_strStatus, kMaxStatusLength);
    DDX_Text(pDX, IDC_FILENAME, m_strFileName);
    DDV_MaxChars(pDX, m_strFileName, kMaxFileNameLength);
}

BOOL MainDialog::OnInitDialog()
{
    CDialog::OnInitDialog();

    if (HMENU hSysMenu = GetSystemMenu(FALSE))
    {
        CString strAbout;
        strAbout.LoadString(IDS_ABOUTBOX);
        if (!strAbout.IsEmpty())
        {
            ::AppendMenuA(hSysMenu, MF_SEPARATOR, 0, nullptr);
            ::AppendMenuA(hSysMenu, MF_STRING, IDM_ABOUTBOX, strAbout);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    FillProcessList(m_cbProcess);
    m_cbProcess.SetCurSel(0);

    // The focus goes to OK, not to the list: a focused list would refill and
    // lose the selection just made.
    return TRUE;
}

void MainDialog::OnSysCommand(UINT nID, LPARAM)
{
    // The system keeps the low four bits of a system command for itself.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX)
    {
        AboutDialog about;
        about.DoModal();
        return;
    }
    Default();
}

void MainDialog::OnPaint()
{
    if (!IsIconic())
    {
        Default();
        return;
    }

    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

    const int cxIcon = ::GetSystemMetrics(SM_CXICON);
    const int cyIcon = ::GetSystemMetrics(SM_CYICON);
    RECT rect;
    GetClientRect(&rect);
    const int x = (rect.right - rect.left - cxIcon + 1) / 2;
    const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR MainDialog::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

// Also when the dialog is activated again with the list focused: the list is
// as fresh as the moment the user turns to it.
void MainDialog::OnProcessSetFocus()
{
    FillProcessList(m_cbProcess);
}

CapturedBlock MainDialog::CaptureSelectedRange()
{
    const std::string entry = SelectedProcessLabel(m_cbProcess);
    GetDlgItemText(IDC_BASE, m_strBase);
    GetDlgItemText(IDC_SIZE, m_strSize);
    StatusLine status(*this);
    return CaptureMemory(entry.c_str(), m_strBase, m_strSize, status);
}
