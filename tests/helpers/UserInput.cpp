#include "UserInput.h"

#include "AnsiCodePage.h"

#include <cstring>
#include <string>

LRESULT Send(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(hWnd, nMessage, wParam, lParam, SMTO_NORMAL, kWaitBoundMs, &result) != 0
               ? static_cast<LRESULT>(result)
               : 0;
}

LRESULT SendWide(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(hWnd, nMessage, wParam, lParam, SMTO_NORMAL, kWaitBoundMs, &result) != 0
               ? static_cast<LRESULT>(result)
               : 0;
}

std::string WindowText(HWND hWnd)
{
    // WM_GETTEXT asks the window itself, across processes too; GetWindowText
    // does not ask another process's windows, and gives a control's text empty.
    const LRESULT length = Send(hWnd, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT copied = Send(hWnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(copied));
    return text;
}

std::string ItemText(HWND hDialog, int nId)
{
    const HWND hItem = GetDlgItem(hDialog, nId);
    return hItem != nullptr ? WindowText(hItem) : std::string("<no item " + std::to_string(nId) + ">");
}

std::vector<std::string> ComboEntries(HWND hCombo)
{
    std::vector<std::string> entries;
    const LRESULT count = Send(hCombo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
    {
        // Across processes Wine carries CB_GETLBTEXT's text as UTF-16 and
        // hands it to an ANSI sender unconverted, so it is asked for in
        // UTF-16 and converted here. The message carries no buffer size: the
        // length asked first sizes it (Windows may report more, never less).
        const LRESULT length = SendWide(hCombo, CB_GETLBTEXTLEN, i, 0);
        std::wstring wide(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
        const LRESULT copied = SendWide(hCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(wide.data()));
        wide.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
        entries.push_back(InAnsi(wide));
    }
    return entries;
}

void PostKey(HWND hWnd, UINT vk)
{
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(vk, 0)) << 16;
    PostMessageA(hWnd, WM_KEYDOWN, vk, 1 | scan);
    PostMessageA(hWnd, WM_KEYUP, vk, 1 | scan | (LPARAM{1} << 30) | (LPARAM{1} << 31));
}

void PostClick(HWND hDialog, int nId)
{
    PostMessageA(GetDlgItem(hDialog, nId), BM_CLICK, 0, 0);
}

SentMessage::SentMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
    : m_hWnd(hWnd), m_nMessage(nMessage), m_wParam(wParam), m_lParam(lParam),
      m_thread(CreateThread(nullptr, 0, &SentMessage::Send, this, 0, nullptr))
{
}

SentMessage::~SentMessage()
{
    // The thread uses this object until its send returns, which the send's
    // own bound ends at the latest.
    if (m_thread)
        WaitForSingleObject(m_thread.get(), 2 * kWaitBoundMs);
}

bool SentMessage::Returned(DWORD dwTimeoutMs)
{
    return m_thread && WaitForSingleObject(m_thread.get(), dwTimeoutMs) == WAIT_OBJECT_0 &&
           InterlockedCompareExchange(&m_nReplied, 0, 0) != 0;
}

bool SentMessage::ReturnedWhileThisThreadAnswers()
{
    if (!m_thread)
        return false;
    const HANDLE hThread = m_thread.get();
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kWaitBoundMs &&
           MsgWaitForMultipleObjects(1, &hThread, FALSE, kWaitBoundMs, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1)
    {
        // Peeking hands the waiting sent messages to their windows.
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
    return Returned();
}

bool SentMessage::Ended() const
{
    return !m_thread || WaitForSingleObject(m_thread.get(), 0) == WAIT_OBJECT_0;
}

DWORD WINAPI SentMessage::Send(void* pParameter)
{
    auto* pSent = static_cast<SentMessage*>(pParameter);
    DWORD_PTR result = 0;
    if (SendMessageTimeoutA(pSent->m_hWnd, pSent->m_nMessage, pSent->m_wParam, pSent->m_lParam, SMTO_NORMAL,
                            kWaitBoundMs, &result))
        InterlockedExchange(&pSent->m_nReplied, 1);
    return 0;
}

void TypeChars(HWND hEdit, const std::string& text)
{
    for (const char ch : text)
        Send(hEdit, WM_CHAR, static_cast<unsigned char>(ch), 1);
}

bool PasteText(HWND hEdit, const std::string& text)
{
    // Another program may have the clipboard open for a moment.
    if (!WaitFor([] { return OpenClipboard(nullptr) != FALSE; }))
        return false;
    EmptyClipboard();
    // The clipboard takes the memory over once SetClipboardData succeeds.
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    bool bSet = false;
    if (hText != nullptr)
    {
        if (void* pText = GlobalLock(hText))
        {
            std::memcpy(pText, text.c_str(), text.size() + 1);
            GlobalUnlock(hText);
            bSet = SetClipboardData(CF_TEXT, hText) != nullptr;
        }
        if (!bSet)
            GlobalFree(hText);
    }
    CloseClipboard();
    if (!bSet)
        return false;
    Send(hEdit, EM_SETSEL, 0, -1);
    Send(hEdit, WM_PASTE, 0, 0);
    return true;
}

void TurnWheel(HWND hWnd, short zDelta)
{
    RECT rect = {};
    GetWindowRect(hWnd, &rect);
    const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    Send(hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(zDelta)), point);
}

POINT SpinArrowPoint(HWND hSpin, SpinArrow arrow)
{
    RECT rect = {};
    GetClientRect(hSpin, &rect);
    return {rect.right / 2, arrow == SpinArrow::Upper ? rect.bottom / 4 : rect.bottom * 3 / 4};
}

void ClickSpinArrow(HWND hSpin, SpinArrow arrow)
{
    const POINT at = SpinArrowPoint(hSpin, arrow);
    const LPARAM point = MAKELPARAM(at.x, at.y);
    // The control acts on the press and stops its repeat on the release,
    // which comes before its first repeat is due. On the control's own
    // thread both are sent. From another thread the press is posted, as the
    // mouse's own is: a notification that a control sends while it handles a
    // message sent to it from another thread, which no dialog of the program
    // saw first, counts as that thread's, and the program ignores it. The
    // control takes the mouse while it handles the press; the release, sent
    // once it has, returns when the press and its notification have been
    // handled.
    const DWORD dwThreadId = GetWindowThreadProcessId(hSpin, nullptr);
    if (dwThreadId == GetCurrentThreadId())
    {
        Send(hSpin, WM_LBUTTONDOWN, MK_LBUTTON, point);
    }
    else
    {
        PostMessageA(hSpin, WM_LBUTTONDOWN, MK_LBUTTON, point);
        WaitFor([&] {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            return GetGUIThreadInfo(dwThreadId, &info) && info.hwndCapture == hSpin;
        });
    }
    Send(hSpin, WM_LBUTTONUP, 0, point);
}

bool TakesTypedKeys(HWND hControl)
{
    return hControl != nullptr && ::GetForegroundWindow() == ::GetAncestor(hControl, GA_ROOT) &&
           ::GetFocus() == hControl;
}

void TypeKey(UINT vk)
{
    INPUT inputs[2] = {};
    for (INPUT& input : inputs)
    {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = static_cast<WORD>(vk);
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
}

namespace
{

void SendKey(UINT vk, DWORD dwFlags)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(vk);
    input.ki.dwFlags = dwFlags;
    SendInput(1, &input, sizeof(INPUT));
}

} // namespace

void KeyDown(UINT vk)
{
    SendKey(vk, 0);
}

void KeyUp(UINT vk)
{
    SendKey(vk, KEYEVENTF_KEYUP);
}

void ClickAt(POINT screenPoint)
{
    SetCursorPos(screenPoint.x, screenPoint.y);
    INPUT inputs[2] = {};
    for (INPUT& input : inputs)
        input.type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
}

namespace
{

struct OwnedSearch
{
    HWND hOwner;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectOwned(HWND hWnd, LPARAM lParam)
{
    auto* pSearch = reinterpret_cast<OwnedSearch*>(lParam);
    if (IsDialogWindow(hWnd) && ::GetWindow(hWnd, GW_OWNER) == pSearch->hOwner)
        pSearch->found.push_back(hWnd);
    return TRUE;
}

} // namespace

bool IsDialogWindow(HWND hWnd)
{
    char szClass[16] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    return std::string(szClass) == "#32770";
}

std::vector<HWND> OwnedWindows(HWND hOwner)
{
    // The programs under test make each owned window on its owner's thread;
    // asking only that thread keeps other programs' unowned boxes out.
    const DWORD dwThread = hOwner != nullptr ? ::GetWindowThreadProcessId(hOwner, nullptr) : ::GetCurrentThreadId();
    OwnedSearch search{hOwner, {}};
    if (dwThread != 0)
        ::EnumThreadWindows(dwThread, &CollectOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindOwnedWindow(HWND hOwner, int nItemId)
{
    for (const HWND hWindow : OwnedWindows(hOwner))
    {
        if (nItemId == 0 || ::GetDlgItem(hWindow, nItemId) != nullptr)
            return hWindow;
    }
    return nullptr;
}

HWND FindShownDialog(HWND hOwner, int nItemId)
{
    for (const HWND hWindow : OwnedWindows(hOwner))
    {
        if ((nItemId == 0 || ::GetDlgItem(hWindow, nItemId) != nullptr) && ::IsWindowVisible(hWindow))
            return hWindow;
    }
    return nullptr;
}
