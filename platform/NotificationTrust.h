// Which WM_NOTIFY messages a window of this layer reads.
//
// A notification carries the address of its header, and the system carries
// that address between threads and processes as it stands: posted by another
// program (Wine and Windows), or sent by one (Windows; Wine refuses the send),
// it names that program's memory, or nothing, or whatever of ours the sender
// chose. A control sends its notifications with SendMessage, on the thread of
// its own window; so a notification that was posted, or sent from another
// thread, is never a control's, and its header is never read.
#pragma once

#include "win32/Handle.h"

#include <windows.h>

// True while the thread handles a message that another thread sent (with any
// of the send calls), and so also for a notification that one of our own
// controls sends while that message is being handled: the system tells the
// two apart by nothing, so both count as another thread's.
bool IsSentFromAnotherThread() noexcept;

// While the hook lives, every WM_NOTIFY, WM_INITDIALOG or WM_NCDESTROY
// posted to a window of the thread (the system only ever sends them) reaches
// its window procedure as WM_NULL, whichever loop retrieves it: ours, a
// dialog's, a message box's or a menu's, since every one of them retrieves
// through GetMessage or PeekMessage. Empty when the hook cannot be set.
WindowsHook FilterPostedSystemMessages(DWORD dwThreadId) noexcept;
