// The C++ runtime's lock, the one its exception memory pool takes, over the
// critical sections of app/RuntimeLocks.c, which this test links as the
// program does (from GCC 13 on): what one thread takes and releases another
// can take, and what one holds another waits for. A plain program, as the
// program is: GoogleTest's streams would bring in the runtime's own thread
// layer, whose lock functions then clash with these at link time.
//
// Prints one line a check and ends with 0 when every check passed.
#include "Waits.h"
#include "win32/Handle.h"

#include <windows.h>
#include <ext/concurrence.h>

#include <cstdio>

namespace
{

// Static, so that a thread left waiting on it by a failed check waits on a
// lock that outlives the check.
__gnu_cxx::__mutex s_mutex;
LONG s_bTaken = 0;

DWORD WINAPI TakeAndRelease(LPVOID)
{
    s_mutex.lock();
    ::InterlockedExchange(&s_bTaken, 1);
    s_mutex.unlock();
    return 0;
}

bool Check(bool bHolds, const char* pszWhat)
{
    std::printf("%s: %s\n", bHolds ? "passed" : "FAILED", pszWhat);
    return bHolds;
}

bool ALockTakenAndReleasedOnOneThreadIsTakenByAnother()
{
    s_mutex.lock();
    s_mutex.unlock();
    ::InterlockedExchange(&s_bTaken, 0);
    const ThreadHandle thread(::CreateThread(nullptr, 0, &TakeAndRelease, nullptr, 0, nullptr));
    const bool bEnded = thread && ::WaitForSingleObject(thread.get(), kWaitBoundMs) == WAIT_OBJECT_0;
    return Check(bEnded && s_bTaken == 1, "a lock taken and released on one thread is taken by another");
}

bool ALockHeldOnOneThreadIsTakenByAnotherOnlyOnceReleased()
{
    s_mutex.lock();
    ::InterlockedExchange(&s_bTaken, 0);
    const ThreadHandle thread(::CreateThread(nullptr, 0, &TakeAndRelease, nullptr, 0, nullptr));
    const bool bWaited = thread && ::WaitForSingleObject(thread.get(), kMustNotHappenMs) == WAIT_TIMEOUT;
    const bool bNotTaken = s_bTaken == 0;
    s_mutex.unlock();
    const bool bTakenOnRelease =
        thread && ::WaitForSingleObject(thread.get(), kWaitBoundMs) == WAIT_OBJECT_0 && s_bTaken == 1;
    return Check(bWaited && bNotTaken && bTakenOnRelease,
                 "a lock held on one thread is taken by another only once released");
}

} // namespace

int main()
{
    // Both run whatever the first gives.
    const bool bReleased = ALockTakenAndReleasedOnOneThreadIsTakenByAnother();
    const bool bHeld = ALockHeldOnOneThreadIsTakenByAnotherOnlyOnceReleased();
    return bReleased && bHeld ? 0 : 1;
}
