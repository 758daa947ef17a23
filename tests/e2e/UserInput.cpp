/*
 * Plays keyboard, clipboard and mouse input to windows of another process. PostKey only queues its
 * messages, while the other functions go through Send, which waits for the reply up to a limit, so
 * their steps arrive in order. PasteText is the one that touches state shared with the whole
 * desktop: it replaces the clipboard's content and does not restore it.
 */
#include "UserInput.h"

#include <cstring>

namespace
{

constexpr DWORD kClipboardTimeoutMs = 5000;

} // namespace

// A window that answers 0 and one that does not answer in time look the same to the caller.
LRESULT Send(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(hWnd, nMessage, wParam, lParam, SMTO_NORMAL, kReplyTimeoutMs, &result) != 0
               ? static_cast<LRESULT>(result)
               : 0;
}

LRESULT SendWide(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(hWnd, nMessage, wParam, lParam, SMTO_NORMAL, kReplyTimeoutMs, &result) != 0
               ? static_cast<LRESULT>(result)
               : 0;
}

void PostKey(HWND hWnd, UINT vk)
{
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(vk, 0)) << 16;
    PostMessageA(hWnd, WM_KEYDOWN, vk, 1 | scan);
    // Bits 30 and 31 mark a key that was down and is now released. Escape, scan code 1, goes down
    // as 0x00010001 and up as 0xC0010001.
    PostMessageA(hWnd, WM_KEYUP, vk, 1 | scan | (LPARAM{1} << 30) | (LPARAM{1} << 31));
}

void TypeChars(HWND hEdit, const std::string& text)
{
    // Without the cast a byte such as 0xE9 would be sign-extended where char is signed.
    for (const char ch : text)
        Send(hEdit, WM_CHAR, static_cast<unsigned char>(ch), 1);
}

bool PasteText(HWND hEdit, const std::string& text)
{
    // Another program may have the clipboard open for a moment.
    const DWORD start = GetTickCount();
    while (!OpenClipboard(nullptr)) {
        if (GetTickCount() - start >= kClipboardTimeoutMs)
            return false;
        Sleep(10);
    }
    EmptyClipboard();
    // The clipboard takes the memory over once SetClipboardData succeeds.
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    bool bSet = false;
    if (hText != nullptr) {
        if (void* pText = GlobalLock(hText)) {
            std::memcpy(pText, text.c_str(), text.size() + 1);
            GlobalUnlock(hText);
            bSet = SetClipboardData(CF_TEXT, hText) != nullptr;
        }
        // Until the clipboard has accepted it, the block is still ours to free.
        if (!bSet)
            GlobalFree(hText);
    }
    // Must come before WM_PASTE, because the field's own process has to open the clipboard.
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
    // Wheel messages carry screen coordinates, unlike the button messages in ClickSpinArrow, which
    // carry client ones.
    const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    Send(hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(zDelta)), point);
}

void ClickSpinArrow(HWND hSpin, SpinArrow arrow)
{
    RECT rect = {};
    GetClientRect(hSpin, &rect);
    const int x = rect.right / 2;
    const int y = arrow == SpinArrow::Upper ? rect.bottom / 4 : rect.bottom * 3 / 4;
    // Sent, not posted: the control acts on the press and stops its
    // repeat on the release before its first repeat is due.
    Send(hSpin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    Send(hSpin, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}
