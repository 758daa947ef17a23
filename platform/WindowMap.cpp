#include "platform/WindowMap.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace
{

using Entries = std::vector<std::pair<HWND, CWnd*>>;

// The system's thread slot rather than thread_local: with this toolchain
// thread_local is emulated, and the emulation allocates on a thread's first
// use and aborts when that fails, where here a failure is a result.
// Taken on first use by whichever thread comes first; function-local
// statics are built without a lock here, so the race is settled by hand.
DWORD Slot() noexcept
{
    static volatile LONG s_nSlot = static_cast<LONG>(TLS_OUT_OF_INDEXES);
    const LONG nKnown = ::InterlockedCompareExchange(&s_nSlot, 0, 0);
    if (nKnown != static_cast<LONG>(TLS_OUT_OF_INDEXES))
        return static_cast<DWORD>(nKnown);
    const DWORD dwSlot = ::TlsAlloc();
    if (dwSlot == TLS_OUT_OF_INDEXES)
        return TLS_OUT_OF_INDEXES;
    const LONG nFirst =
        ::InterlockedCompareExchange(&s_nSlot, static_cast<LONG>(dwSlot), static_cast<LONG>(TLS_OUT_OF_INDEXES));
    if (nFirst == static_cast<LONG>(TLS_OUT_OF_INDEXES))
        return dwSlot;
    ::TlsFree(dwSlot); // another thread's slot came first
    return static_cast<DWORD>(nFirst);
}

Entries* ThreadEntries() noexcept
{
    const DWORD dwSlot = Slot();
    return dwSlot == TLS_OUT_OF_INDEXES ? nullptr : static_cast<Entries*>(::TlsGetValue(dwSlot));
}

Entries::iterator EntryOf(Entries& entries, HWND hWnd) noexcept
{
    return std::find_if(entries.begin(), entries.end(), [hWnd](const auto& entry) { return entry.first == hWnd; });
}

// A thread with no window left holds no list, so that none outlives its thread.
void ReleaseIfEmpty(Entries* pEntries) noexcept
{
    if (!pEntries->empty())
        return;
    ::TlsSetValue(Slot(), nullptr);
    delete pEntries;
}

} // namespace

bool WindowMap::Add(HWND hWnd, CWnd* pWnd) noexcept
{
    if (Slot() == TLS_OUT_OF_INDEXES)
        return false;
    Entries* pEntries = ThreadEntries();
    if (pEntries == nullptr)
    {
        pEntries = new (std::nothrow) Entries;
        if (pEntries == nullptr)
            return false;
        if (!::TlsSetValue(Slot(), pEntries))
        {
            delete pEntries;
            return false;
        }
    }
    if (const auto it = EntryOf(*pEntries, hWnd); it != pEntries->end())
    {
        it->second = pWnd;
        return true;
    }
    try
    {
        pEntries->emplace_back(hWnd, pWnd);
    }
    catch (const std::bad_alloc&)
    {
        ReleaseIfEmpty(pEntries);
        return false;
    }
    return true;
}

void WindowMap::Remove(HWND hWnd, const CWnd* pWnd) noexcept
{
    Entries* pEntries = ThreadEntries();
    if (pEntries == nullptr)
        return;
    if (const auto it = EntryOf(*pEntries, hWnd); it != pEntries->end() && it->second == pWnd)
        pEntries->erase(it);
    ReleaseIfEmpty(pEntries);
}

CWnd* WindowMap::Find(HWND hWnd) noexcept
{
    Entries* pEntries = ThreadEntries();
    if (pEntries == nullptr)
        return nullptr;
    const auto it = EntryOf(*pEntries, hWnd);
    return it != pEntries->end() ? it->second : nullptr;
}
