#include "platform/MessageOrigin.h"

#include "win32/Once.h"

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

// The thread's watch, while one is set, and its note of the last WM_NOTIFY
// or WM_NCDESTROY sent to one of the thread's windows by the thread itself:
// its window (null when another thread sent the last one), message and
// parameter. Thread slots rather than thread_local (win32/Once.h says why);
// values, so that a thread holds nothing that would outlive it. Allocated on
// the first ask.
struct NoteSlots
{
    DWORD dwWatch;
    DWORD dwWindow;
    DWORD dwMessage;
    DWORD dwParameter;

    bool IsValid() const noexcept
    {
        return dwWatch != TLS_OUT_OF_INDEXES && dwWindow != TLS_OUT_OF_INDEXES && dwMessage != TLS_OUT_OF_INDEXES &&
               dwParameter != TLS_OUT_OF_INDEXES;
    }
};
NoteSlots g_noteSlots{TLS_OUT_OF_INDEXES, TLS_OUT_OF_INDEXES, TLS_OUT_OF_INDEXES, TLS_OUT_OF_INDEXES};
Once g_noteSlotsMade;

const NoteSlots& Note() noexcept
{
    g_noteSlotsMade.Run([]() noexcept { g_noteSlots = {::TlsAlloc(), ::TlsAlloc(), ::TlsAlloc(), ::TlsAlloc()}; });
    return g_noteSlots;
}

bool IsNoted(UINT nMessage) noexcept
{
    return nMessage == WM_NOTIFY || nMessage == WM_NCDESTROY;
}

LRESULT CALLBACK NoteSentSystemMessage(int nCode, WPARAM wParam, LPARAM lParam) noexcept
{
    CWPSTRUCT sent{};
    if (nCode == HC_ACTION)
        sent = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    const LRESULT result = ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    // Noted once the hooks set before this one have seen it, so that nothing
    // they send comes between the note and the window procedure, which the
    // system calls next.
    if (nCode == HC_ACTION && IsNoted(sent.message))
    {
        ::TlsSetValue(Note().dwWindow, wParam != 0 ? sent.hwnd : nullptr);
        ::TlsSetValue(Note().dwMessage, reinterpret_cast<void*>(static_cast<UINT_PTR>(sent.message)));
        ::TlsSetValue(Note().dwParameter, reinterpret_cast<void*>(sent.lParam));
    }
    return result;
}

bool IsInAnotherThreadsMessage() noexcept
{
    return ::InSendMessageEx(nullptr) != ISMEX_NOSEND;
}

} // namespace

SentMessageWatch::SentMessageWatch() noexcept
{
    if (!Note().IsValid() || !IsInAnotherThreadsMessage() || ::TlsGetValue(Note().dwWatch) != nullptr)
        return;
    m_hook.reset(::SetWindowsHookExW(WH_CALLWNDPROC, &NoteSentSystemMessage, nullptr, ::GetCurrentThreadId()));
    if (m_hook)
        ::TlsSetValue(Note().dwWatch, this);
}

SentMessageWatch::~SentMessageWatch()
{
    if (!m_hook)
        return;
    m_hook.reset();
    ::TlsSetValue(Note().dwWatch, nullptr);
    ::TlsSetValue(Note().dwWindow, nullptr);
}

bool IsTheSystems(HWND hWnd, UINT nMessage, LPARAM lParam) noexcept
{
    // Taken, so that a note is read for one message at most: one that the
    // watch never saw (posted, or called around the system) finds none.
    HWND hNoted = nullptr;
    UINT nNotedMessage = 0;
    LPARAM notedParameter = 0;
    if (Note().IsValid())
    {
        hNoted = static_cast<HWND>(::TlsGetValue(Note().dwWindow));
        ::TlsSetValue(Note().dwWindow, nullptr);
        nNotedMessage = static_cast<UINT>(reinterpret_cast<UINT_PTR>(::TlsGetValue(Note().dwMessage)));
        notedParameter = reinterpret_cast<LPARAM>(::TlsGetValue(Note().dwParameter));
    }
    // Posted ones never get here (FilterPostedSystemMessages).
    const bool bThisThreads = !IsInAnotherThreadsMessage() || (hNoted != nullptr && hNoted == hWnd &&
                                                               nNotedMessage == nMessage && notedParameter == lParam);
    if (!bThisThreads)
        return false;
    if (nMessage == WM_NCDESTROY)
        return !::IsWindowVisible(hWnd) && ::GetWindow(hWnd, GW_CHILD) == nullptr;
    return nMessage == WM_NOTIFY;
}

WindowsHook FilterPostedSystemMessages(DWORD dwThreadId) noexcept
{
    return WindowsHook(::SetWindowsHookExW(WH_GETMESSAGE, &DropPostedSystemMessage, nullptr, dwThreadId));
}
