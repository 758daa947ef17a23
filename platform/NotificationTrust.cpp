#include "platform/NotificationTrust.h"

namespace
{

// What the system only ever sends: one of these in a thread's queue was put
// there by another program. A posted WM_NCDESTROY carries no address, but
// would take the object from a window that lives on, which could then no
// longer be used or closed.
bool IsSentOnly(UINT nMessage) noexcept
{
    return nMessage == WM_NOTIFY || nMessage == WM_INITDIALOG || nMessage == WM_NCDESTROY;
}

LRESULT CALLBACK DropPostedSystemMessage(int nCode, WPARAM wParam, LPARAM lParam) noexcept
{
    // A negative code is the system's, to be passed on untouched.
    if (nCode == HC_ACTION)
    {
        auto* pMsg = reinterpret_cast<MSG*>(lParam);
        if (IsSentOnly(pMsg->message))
        {
            pMsg->message = WM_NULL;
            pMsg->wParam = 0;
            pMsg->lParam = 0;
        }
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

} // namespace

bool IsSentFromAnotherThread() noexcept
{
    return ::InSendMessageEx(nullptr) != ISMEX_NOSEND;
}

WindowsHook FilterPostedSystemMessages(DWORD dwThreadId) noexcept
{
    return WindowsHook(::SetWindowsHookExW(WH_GETMESSAGE, &DropPostedSystemMessage, nullptr, dwThreadId));
}
