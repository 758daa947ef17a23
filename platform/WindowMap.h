// Which object of the dialog layer each window of this thread belongs to.
//
// The map lives in the process's own memory, one per thread (every message of
// a window arrives on the thread that made it), so no other program can
// change what a window's messages reach, as it can a window property. A
// thread holds few such windows at once (a dialog and the one it opened), so
// the map is a short list, searched on every message.
#pragma once

#include <windows.h>

class CWnd;

namespace WindowMap
{

// Enters hWnd as pWnd's window, in place of any object it had; false when
// there is no room for the entry.
bool Add(HWND hWnd, CWnd* pWnd) noexcept;
// Removes hWnd's entry if it names pWnd.
void Remove(HWND hWnd, const CWnd* pWnd) noexcept;
// The object entered for hWnd on this thread, or null.
CWnd* Find(HWND hWnd) noexcept;

} // namespace WindowMap
