#include "platform/NotificationTrust.h"

namespace
{

LRESULT CALLBACK DropPostedNotification(int nCode, WPARAM wParam, LPARAM lParam) noexcept
{
    // A negative code is the system's, to be passed on untouched.
    if (nCode == HC_ACTION)
    {
        auto* pMsg = reinterpret_cast<MSG*>(lParam);
        if (pMsg->message == WM_NOTIFY)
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

WindowsHook FilterPostedNotifications(DWORD dwThreadId) noexcept
{
    return WindowsHook(::SetWindowsHookExW(WH_GETMESSAGE, &DropPostedNotification, nullptr, dwThreadId));
}
