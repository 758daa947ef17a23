// The locks of the C++ runtime, over the critical sections of every Windows.
//
// From GCC 13 on, the win32-thread runtime keeps its thread layer in one
// object of libgcc, and the C++ runtime's exception memory pool locks its
// mutex through it. That object also holds the runtime's thread identity
// calls, which import GetThreadId: Windows Vista's, so an exe that links it
// no longer loads on Windows XP. The pool needs only these four: defined
// here, in an object the program links directly, they keep that object out
// of the link. Should a later runtime need anything more from it, the link
// fails on the duplicate names instead of importing Vista's calls unseen.
//
// Built where KAV_XP_RUNTIME_RULES says so (cmake/Kavoster.cmake).
#include <windows.h>

// The runtime's own declarations of the four, so that a change of their
// signatures fails here.
#include <bits/gthr.h>

// The runtime's mutex is a critical section in its own layout: a runtime
// that changes it fails the build rather than the program.
static_assert(sizeof(__gthread_mutex_t) == sizeof(CRITICAL_SECTION));
static_assert(alignof(__gthread_mutex_t) == alignof(CRITICAL_SECTION));

namespace
{

CRITICAL_SECTION* Section(__gthread_mutex_t* pMutex)
{
    return reinterpret_cast<CRITICAL_SECTION*>(pMutex);
}

} // namespace

extern "C" void __gthr_win32_mutex_init_function(__gthread_mutex_t* pMutex)
{
    ::InitializeCriticalSection(Section(pMutex));
}

extern "C" void __gthr_win32_mutex_destroy(__gthread_mutex_t* pMutex)
{
    ::DeleteCriticalSection(Section(pMutex));
}

extern "C" int __gthr_win32_mutex_lock(__gthread_mutex_t* pMutex)
{
    ::EnterCriticalSection(Section(pMutex));
    return 0;
}

extern "C" int __gthr_win32_mutex_unlock(__gthread_mutex_t* pMutex)
{
    ::LeaveCriticalSection(Section(pMutex));
    return 0;
}
