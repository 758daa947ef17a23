#include "platform/CWnd.h"

#include "platform/CWinApp.h"
#include "platform/CentredPosition.h"
#include "platform/DataExchange.h"
#include "platform/MessageOrigin.h"
#include "platform/WindowMap.h"

#include <vector>

namespace
{

// The whole text of hWnd (the empty text for no window), and its length.
// Asked of a Unicode window through the ANSI call, the length may exceed
// the text, never fall short of it, so the text is as long as the copy says.
int ReadWindowText(HWND hWnd, CString& rString)
{
    const int nLength = hWnd ? ::GetWindowTextLengthA(hWnd) : 0;
    std::vector<char> buffer(static_cast<size_t>(nLength) + 1);
    const int nCopied = hWnd ? ::GetWindowTextA(hWnd, buffer.data(), nLength + 1) : 0;
    rString = CString(buffer.data(), nCopied);
    return nCopied;
}

} // namespace

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd()
{
    Detach();
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    return WindowMap::Find(hWnd);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    return ReadWindowText(GetDlgItem(nID), rString);
}

void CWnd::SetDlgItemText(int nID, const char* pszText)
{
    ::SetDlgItemTextA(m_hWnd, nID, pszText);
}

void CWnd::SetWindowText(const char* pszText)
{
    ::SetWindowTextA(m_hWnd, pszText);
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

void CWnd::CenterWindow()
{
    const HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
    HWND hCentre = hOwner;
    if (hCentre != nullptr && (!::IsWindowVisible(hCentre) || ::IsIconic(hCentre)))
        hCentre = nullptr;

    // The work area of the monitor that holds the owner: a dialog opened over
    // a window on a second monitor stays on that monitor. A minimized owner
    // still names the monitor it will be restored to.
    RECT work;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    const HMONITOR hMonitor = ::MonitorFromWindow(hOwner ? hOwner : m_hWnd, MONITOR_DEFAULTTONEAREST);
    if (hMonitor != nullptr && ::GetMonitorInfoA(hMonitor, &monitor))
        work = monitor.rcWork;
    else
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);

    RECT over = work;
    if (hCentre != nullptr)
        ::GetWindowRect(hCentre, &over);

    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    const POINT position = CentredPosition(window, over, work);
    ::SetWindowPos(m_hWnd, nullptr, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    if (dx.m_bFailed)
    {
        dx.FocusFailedControl();
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*)
{
}

LRESULT CWnd::Default()
{
    const MSG& msg = m_msgCurrent;
    if (m_pfnSuper != nullptr)
        return ::CallWindowProcW(m_pfnSuper, msg.hwnd, msg.message, msg.wParam, msg.lParam);
    return ::DefWindowProcW(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

BOOL CWnd::OnWndMsg(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    UINT nCode = 0;
    UINT nID = 0;
    if (nMessage == WM_COMMAND)
    {
        nCode = HIWORD(wParam);
        nID = LOWORD(wParam);
    }
    else if (nMessage == WM_NOTIFY)
    {
        // Only a control's of this thread gets here (WindowProc).
        const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
        nCode = pHeader->code;
        nID = static_cast<UINT>(pHeader->idFrom);
    }

    if (const MessageMapEntry* pEntry = FindMessageEntry(nMessage, nCode, nID))
    {
        *pResult = pEntry->pfnThunk(this, wParam, lParam);
        return TRUE;
    }

    // Commands of code 0 that no map of this window lists go on to the
    // application object's map. CWinApp's own map lists nothing: F1's
    // ID_HELP reaches CWinApp::OnHelp where the application's class maps it.
    if (nMessage == WM_COMMAND && nCode == 0)
    {
        if (CWinApp* pApp = CWinApp::Current(); pApp && pApp->OnCmdMsg(nID, nCode))
        {
            *pResult = 0;
            return TRUE;
        }
    }

    // F1 with no Shift, Ctrl or Alt held asks for help: the command ID_HELP.
    if (nMessage == WM_HELP)
    {
        const bool bModifier =
            (::GetKeyState(VK_SHIFT) < 0) || (::GetKeyState(VK_CONTROL) < 0) || (::GetKeyState(VK_MENU) < 0);
        if (!bModifier)
        {
            LRESULT ignored = 0;
            OnWndMsg(WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0, &ignored);
            *pResult = TRUE;
            return TRUE;
        }
    }
    return FALSE;
}

void CWnd::OnNcDestroy()
{
    Detach();
}

void CWnd::Detach()
{
    // The application never points at an object whose window is gone, or
    // that is gone itself, also when its window was never made.
    if (CWinApp* pApp = CWinApp::Current(); pApp && pApp->m_pMainWnd == this)
        pApp->m_pMainWnd = nullptr;
    // Only a window this object subclassed is given back: a control that
    // DDX_Control merely bound keeps its procedure. A window that outlives
    // its object must not call into freed memory.
    // A window that another object took over stays with that object,
    // procedure and entry.
    if (m_pfnSuper != nullptr && m_hWnd != nullptr)
    {
        const CWnd* pHolder = FromHandle(m_hWnd);
        if ((pHolder == nullptr || pHolder == this) && ::IsWindow(m_hWnd))
            ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        WindowMap::Remove(m_hWnd, this);
    }
    m_postedMessageFilter.reset();
    m_pfnSuper = nullptr;
    m_hWnd = nullptr;
}

bool CWnd::SubclassWindow(HWND hWnd)
{
    // On the window's own thread, where its posted messages are retrieved;
    // thread 0 (no window) would ask for a hook of the whole desktop.
    const DWORD dwThreadId = ::GetWindowThreadProcessId(hWnd, nullptr);
    if (dwThreadId != 0)
        m_postedMessageFilter = FilterPostedSystemMessages(dwThreadId);
    if (!m_postedMessageFilter)
        return false;
    // A window that an object of this thread holds already runs our
    // procedure: replacing it again would make Default call itself, so the
    // newcomer takes the holder's place and the procedure beneath it.
    const CWnd* pHolder = FromHandle(hWnd);
    // Entered first: the window's next message already looks for its object.
    if (!WindowMap::Add(hWnd, this))
    {
        m_postedMessageFilter.reset();
        return false;
    }
    if (pHolder != nullptr)
    {
        m_pfnSuper = pHolder->m_pfnSuper;
        m_hWnd = hWnd;
        return true;
    }
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::WindowProc)));
    // No procedure replaced (a window of another process, or none): nothing
    // is attached, and the map keeps no entry that no detach would remove.
    if (m_pfnSuper == nullptr)
    {
        WindowMap::Remove(hWnd, this);
        m_postedMessageFilter.reset();
        return false;
    }
    m_hWnd = hWnd;
    return true;
}

LRESULT CALLBACK CWnd::WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) noexcept
{
    CWnd* pWnd = FromHandle(hWnd);
    if (pWnd == nullptr)
        return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
    // Asked before anything else can send the thread a message. One that is
    // not the system's reaches neither the map nor the default processing,
    // which would free a dialog's own data, nor the detach.
    if ((nMessage == WM_NOTIFY || nMessage == WM_NCDESTROY) && !IsTheSystems(hWnd, nMessage, lParam))
        return 0;
    // Set while this message is handled inside another thread's message: a
    // modal loop that a command opens runs inside both.
    const SentMessageWatch watch;

    // Saved and restored so that Default works inside nested messages too.
    const MSG saved = pWnd->m_msgCurrent;
    pWnd->m_msgCurrent = MSG{hWnd, nMessage, wParam, lParam, 0, {0, 0}};

    LRESULT result = 0;
    try
    {
        if (!pWnd->OnWndMsg(nMessage, wParam, lParam, &result))
            result = pWnd->Default();
    }
    catch (...)
    {
        result = 0;
        // A paint that failed before it validated would be asked for again
        // at once, for ever, and no timer or lower message would come through.
        if (nMessage == WM_PAINT)
            ::ValidateRect(hWnd, nullptr);
    }

    if (nMessage == WM_NCDESTROY)
        pWnd->OnNcDestroy();
    else
        pWnd->m_msgCurrent = saved;
    return result;
}
