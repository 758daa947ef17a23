/* The locks of the C++ runtime, over the critical sections of every Windows.
 *
 * From GCC 13 on, the win32-thread runtime keeps its thread layer in one
 * object of libgcc, and the C++ runtime's exception memory pool locks its
 * mutex through it. That object also holds the runtime's thread identity
 * calls, which import GetThreadId: Windows Vista's, so an exe that links it
 * no longer loads on Windows XP. The pool needs only these four, which are
 * critical sections in that layer's own layout: defined here, in an object
 * the program links directly, they keep that object out of the link. Should
 * a later runtime need anything more from it, the link fails on the
 * duplicate names instead of importing Vista's calls unseen.
 *
 * Built for GCC 13 and later only: GCC 12's runtime lays its mutex out
 * otherwise and brings no Vista import. */
#include <windows.h>

void __gthr_win32_mutex_init_function(CRITICAL_SECTION* pMutex)
{
    InitializeCriticalSection(pMutex);
}

void __gthr_win32_mutex_destroy(CRITICAL_SECTION* pMutex)
{
    DeleteCriticalSection(pMutex);
}

int __gthr_win32_mutex_lock(CRITICAL_SECTION* pMutex)
{
    EnterCriticalSection(pMutex);
    return 0;
}

int __gthr_win32_mutex_unlock(CRITICAL_SECTION* pMutex)
{
    LeaveCriticalSection(pMutex);
    return 0;
}
