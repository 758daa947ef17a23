#include "platform/WindowMap.h"

#include "win32/Once.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace
{

using Entries = std::vector<std::pair<HWND, CWnd*>>;

// Each thread's entries, in a thread slot of the system's (win32/Once.h).
ThreadSlot g_entriesSlot;

DWORD Slot() noexcept
{
    return g_entriesSlot.Index();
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
