// How long the tests wait, and the one loop that waits for a condition.
//
// Everything a test waits for that should happen soon (a window to show or
// close, a process to be ready or to end, a reply, a file a helper writes,
// the steps of a modal loop) is bounded by kWaitBoundMs: long enough for a
// loaded machine that runs the suite in parallel, short enough that a hang
// fails the test instead of stopping the suite.
#pragma once

#include <windows.h>

#include <functional>

constexpr DWORD kWaitBoundMs = 20000;

// How long a test watches for something that must not happen (a viewer
// that must not start): a wait that always runs to its end, so it is short;
// whatever did start has written by then on an idle machine.
constexpr DWORD kMustNotHappenMs = 2000;

// Polls `done` until it gives true; false once timeoutMs have passed.
inline bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = kWaitBoundMs)
{
    constexpr DWORD kPollMs = 10;
    const DWORD start = ::GetTickCount();
    for (;;)
    {
        if (done())
            return true;
        if (::GetTickCount() - start >= timeoutMs)
            return false;
        ::Sleep(kPollMs);
    }
}
