// Character model: every window of this layer is a Unicode window from its
// creation to its end (W templates, W subclass, W original and default procedures);
// the program's own texts are single-byte and cross into it only through the ...A calls.
//
// A window of the dialog layer: the handle, its texts, and the routing of
// its messages through the message map.
#pragma once

#include "platform/CString.h"
#include "platform/MessageMap.h"
#include "win32/Handle.h"

#include <windows.h>

class CDataExchange;

class CWnd : public CCmdTarget
{
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    // The object that this layer attached to a window of this thread, or null.
    static CWnd* FromHandle(HWND hWnd);

    // Texts. GetDlgItemText gives the control's whole text.
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemText(int nID, const char* pszText);
    void SetWindowText(const char* pszText);
    HWND GetDlgItem(int nID) const { return ::GetDlgItem(m_hWnd, nID); }

    LRESULT SendMessage(UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageA(m_hWnd, nMessage, wParam, lParam);
    }

    // The window's own system menu (bRevert FALSE), or null when it has none.
    HMENU GetSystemMenu(BOOL bRevert) const { return ::GetSystemMenu(m_hWnd, bRevert); }
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    void GetClientRect(RECT* pRect) const { ::GetClientRect(m_hWnd, pRect); }

    // Centres the window over its owner when that is visible and not
    // minimized, else over the work area of the owner's monitor (the
    // window's own without an owner), and keeps it inside that work area.
    void CenterWindow();

    // Runs the data exchange: towards the controls (FALSE) or back from them
    // (TRUE); FALSE when a text was refused.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    // The ordinary processing of the message that is being handled now.
    LRESULT Default();

protected:
    // Routes one message: a map entry, or FALSE for the ordinary processing.
    virtual BOOL OnWndMsg(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual void OnNcDestroy();

    // Attaches this object to hWnd and routes its messages through the map;
    // the window's own procedure stays beneath it for Default. False, and
    // nothing attached, when the thread's window map has no room for it, the
    // window's procedure cannot be replaced, or the messages posted to its
    // thread in the system's place cannot be filtered out. A window that
    // another object of this thread holds is taken over from it, and stays
    // this object's when the other lets go.
    bool SubclassWindow(HWND hWnd);

    // No exception leaves it: one that a handler lets out (a failed
    // allocation) ends that message as failed, since unwinding through the
    // system's frames beneath it is undefined.
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) noexcept;

private:
    // Lets go of the window: its own procedure back, its entry gone from the
    // thread's window map, the application's main window cleared if it was
    // this object.
    void Detach();

    WNDPROC m_pfnSuper = nullptr;
    MSG m_msgCurrent{};
    // Held for as long as the window is attached (MessageOrigin.h).
    WindowsHook m_postedMessageFilter;

    DECLARE_MESSAGE_MAP()
};
