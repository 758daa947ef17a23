// The placement rule of CWnd::CenterWindow, as a computation on rectangles
// alone: no window is needed to work it out.
#pragma once

#include <windows.h>

// The top-left corner of `window` centred over `over` and kept inside
// `work`; all in screen coordinates. Where the window is larger than the
// work area, its top-left corner stays visible.
inline POINT CentredPosition(const RECT& window, const RECT& over, const RECT& work)
{
    const LONG nWidth = window.right - window.left;
    const LONG nHeight = window.bottom - window.top;
    POINT position{(over.left + over.right) / 2 - nWidth / 2, (over.top + over.bottom) / 2 - nHeight / 2};
    if (position.x + nWidth > work.right)
        position.x = work.right - nWidth;
    if (position.y + nHeight > work.bottom)
        position.y = work.bottom - nHeight;
    if (position.x < work.left)
        position.x = work.left;
    if (position.y < work.top)
        position.y = work.top;
    return position;
}
