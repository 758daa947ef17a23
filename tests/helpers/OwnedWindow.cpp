/*
 * Walks the top-level windows of the owner's thread once per call and gathers those of the dialog
 * class with exactly that owner; the two finders then pick the first match from that list. Nothing
 * is kept between calls, so a caller waiting for a dialog has to ask again.
 */
#include "OwnedWindow.h"

#include <string>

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
    // TRUE keeps the enumeration going, so the list holds every match, not just the first.
    return TRUE;
}

} // namespace

bool IsDialogWindow(HWND hWnd)
{
    // A class name over 15 characters is cut, which still cannot equal the six of "#32770".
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
