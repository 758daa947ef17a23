// Where a message came from: which WM_NOTIFY and WM_NCDESTROY messages a
// window of this layer takes as the system's, and the filter that drops the
// messages the system only ever sends when another program posts them.
//
// A notification carries the address of its header, and the system carries
// that address between threads and processes as it stands: posted by another
// program (Wine and Windows), or sent by one (Windows; Wine refuses the send),
// it names that program's memory, or nothing, or whatever of ours the sender
// chose. A control sends its notifications with SendMessage, on the thread of
// its own window; so a notification that was posted, or sent from another
// thread, is never a control's, and its header is never read.
//
// The system sends WM_NCDESTROY from DestroyWindow, which only the window's
// own thread can call, as the window's last message: after it has hidden the
// window and destroyed its children. Another program can send one to a living
// window; taken as the system's, it would take the object from a window that
// lives on, which could then no longer be used or closed.
#pragma once

#include "win32/Handle.h"

#include <windows.h>

// While the thread handles a message that another thread sent, a watch notes
// for each WM_NOTIFY and WM_NCDESTROY sent to one of its windows whether the
// thread itself sent it: the system tells a WH_CALLWNDPROC hook so per
// message. InSendMessageEx cannot: it reports the other thread's message for
// as long as the thread handles it, and a click that another program sends
// (as UI automation presses a button) may open a modal loop that runs inside
// it, with every notification that the thread's own controls send meanwhile.
// Outside such a message the watch sets nothing, since every message sent to
// the thread is then its own; a hook of every sent message has its cost
// (under Wine it made a hidden hex view's page step three times as slow).
//
// To use: one on the stack of a window procedure, for as long as it handles
// a message. The first of a thread's watches that begins inside another
// thread's message sets the hook; the others set nothing.
class SentMessageWatch
{
public:
    SentMessageWatch() noexcept;
    ~SentMessageWatch();
    SentMessageWatch(const SentMessageWatch&) = delete;
    SentMessageWatch& operator=(const SentMessageWatch&) = delete;

private:
    WindowsHook m_hook;
};

// Whether the WM_NOTIFY or WM_NCDESTROY that a window procedure of the thread
// has just been called with is the system's: a notification that this thread
// sent; a WM_NCDESTROY that this thread sent to a window that is hidden and
// has no child window left. This thread's is one that came while the thread
// handled no other thread's message, or one that a watch noted as this
// thread's last, for that window. Asked once, first thing, of each such
// message.
bool IsTheSystems(HWND hWnd, UINT nMessage, LPARAM lParam) noexcept;

// While the hook lives, every WM_NOTIFY, WM_INITDIALOG or WM_NCDESTROY
// posted to a window of the thread (the system only ever sends them) reaches
// its window procedure as WM_NULL, whichever loop retrieves it: ours, a
// dialog's, a message box's or a menu's, since every one of them retrieves
// through GetMessage or PeekMessage. Empty when the hook cannot be set.
WindowsHook FilterPostedSystemMessages(DWORD dwThreadId) noexcept;
