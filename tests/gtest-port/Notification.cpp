// The Notification of our GoogleTest port, over a manual-reset event.
#include "gtest/internal/custom/gtest-port.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace testing::internal
{

Notification::Notification() : m_hEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
    // A wait on a null handle fails at once, so threads would run on before being notified.
    if (!m_hEvent)
    {
        std::fprintf(stderr, "Notification: CreateEvent failed, error %lu\n", GetLastError());
        std::abort();
    }
}

Notification::~Notification()
{
    CloseHandle(m_hEvent);
}

// The event is never reset, so a thread that starts waiting after this call passes straight
// through.
void Notification::Notify()
{
    SetEvent(m_hEvent);
}

void Notification::WaitForNotification()
{
    WaitForSingleObject(m_hEvent, INFINITE);
}

} // namespace testing::internal
