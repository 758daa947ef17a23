// The guard around a copy into a mapped view: it takes a fault inside the
// view on the copying thread for its own, and nothing else.
#include "memory/ViewCopy.h"

#include "platform/Handle.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

using Event = UniqueOwner<NullHandleTraits>;

constexpr DWORD kPageSize = 4096;
constexpr DWORD kWaitMs = 10000;

// Blocks in use on every heap of the process: allocation by an exception
// handler shows here.
size_t CountHeapBlocks()
{
    HANDLE heaps[64];
    const DWORD nHeaps = GetProcessHeaps(64, heaps);
    size_t nBlocks = 0;
    for (DWORD i = 0; i < nHeaps && i < 64; ++i)
    {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heaps[i], &entry))
        {
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0)
                ++nBlocks;
        }
        HeapUnlock(heaps[i]);
    }
    return nBlocks;
}

// One copy held in the middle, and an access violation raised inside its view
// from another thread meanwhile. The copy's source runs into a no-access page,
// so the copy faults there; the test's own handler holds it at that fault
// until the other thread is done, then opens the page and lets the copy go on.
// Handlers have no context of their own: the scene is static.
struct Scene
{
    unsigned char* pSource = nullptr; // two pages, the second no-access until the other thread is done
    unsigned char* pView = nullptr;
    DWORD dwCopyThread = 0;
    DWORD dwOtherThread = 0;
    HANDLE hHeld = nullptr;   // set once the copy is held at its fault
    HANDLE hRaised = nullptr; // set once the other thread's exception is over
    bool bHeld = false;
    // What the test's handler saw of the exception raised in the view, per thread.
    bool bSeenOnOther = false;
    bool bSeenOnCopier = false;
    ULONG_PTR nSeenAddress = 0;
    size_t nBlocksBefore = 0;
    size_t nBlocksAfter = 0;
};
Scene s_scene;

constexpr DWORD kInViewOffset = 16;

LONG CALLBACK OnTestException(EXCEPTION_POINTERS* pInfo)
{
    const EXCEPTION_RECORD& record = *pInfo->ExceptionRecord;
    if (record.ExceptionCode != EXCEPTION_ACCESS_VIOLATION || record.NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    const ULONG_PTR nAddress = record.ExceptionInformation[1];
    const DWORD dwThread = GetCurrentThreadId();
    const ULONG_PTR nLocked = reinterpret_cast<ULONG_PTR>(s_scene.pSource) + kPageSize;
    if (dwThread == s_scene.dwCopyThread && nAddress - nLocked < kPageSize)
    {
        s_scene.bHeld = true;
        SetEvent(s_scene.hHeld);
        WaitForSingleObject(s_scene.hRaised, kWaitMs);
        DWORD dwOld = 0;
        VirtualProtect(s_scene.pSource + kPageSize, kPageSize, PAGE_READWRITE, &dwOld);
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    if (nAddress == reinterpret_cast<ULONG_PTR>(s_scene.pView) + kInViewOffset)
    {
        // Raised by RaiseException, so continuing returns from it.
        s_scene.nSeenAddress = nAddress;
        if (dwThread == s_scene.dwOtherThread)
            s_scene.bSeenOnOther = true;
        if (dwThread == s_scene.dwCopyThread)
            s_scene.bSeenOnCopier = true;
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

void RaiseInView()
{
    const ULONG_PTR arguments[2] = {1, reinterpret_cast<ULONG_PTR>(s_scene.pView) + kInViewOffset};
    RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 2, arguments);
}

DWORD WINAPI OtherThread(void*)
{
    if (WaitForSingleObject(s_scene.hHeld, kWaitMs) == WAIT_OBJECT_0)
    {
        // This thread has never faulted before: whatever a handler would set
        // up for a thread on its first exception, it would allocate now.
        s_scene.nBlocksBefore = CountHeapBlocks();
        RaiseInView();
        s_scene.nBlocksAfter = CountHeapBlocks();
    }
    SetEvent(s_scene.hRaised);
    return 0;
}

// Ends the process if the scene goes wrong in a way that never returns.
DWORD WINAPI Watchdog(void*)
{
    Sleep(3 * kWaitMs);
    std::fprintf(stderr, "the scene did not end within %lu ms\n", 3 * kWaitMs);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return 0;
}

// Plays the scene and says what went wrong, or nothing.
std::string PlayScene()
{
    const MappingHandle mapping(
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 2 * kPageSize, nullptr));
    const MappedView view(mapping ? MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, 2 * kPageSize) : nullptr);
    void* pSource = VirtualAlloc(nullptr, 2 * kPageSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    const Event held(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    const Event raised(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!view || pSource == nullptr || !held || !raised)
        return "cannot set the scene up, error " + std::to_string(GetLastError());
    s_scene.pSource = static_cast<unsigned char*>(pSource);
    s_scene.pView = static_cast<unsigned char*>(view.get());
    for (DWORD i = 0; i < 2 * kPageSize; ++i)
        s_scene.pSource[i] = static_cast<unsigned char>(i * 7 + 3);
    DWORD dwOld = 0;
    VirtualProtect(s_scene.pSource + kPageSize, kPageSize, PAGE_NOACCESS, &dwOld);
    s_scene.hHeld = held.get();
    s_scene.hRaised = raised.get();
    s_scene.dwCopyThread = GetCurrentThreadId();

    // Last in line: the guard, added when the copy starts, comes before it.
    const PVOID pHandler = AddVectoredExceptionHandler(0, &OnTestException);
    DWORD dwOther = 0;
    const ThreadHandle other(CreateThread(nullptr, 0, &OtherThread, nullptr, CREATE_SUSPENDED, &dwOther));
    if (pHandler == nullptr || !other)
        return "cannot start the other thread, error " + std::to_string(GetLastError());
    s_scene.dwOtherThread = dwOther;
    ResumeThread(other.get());

    std::string wrong;
    if (!CopyIntoView(view.get(), pSource, 2 * kPageSize))
        wrong += "the copy failed; ";
    WaitForSingleObject(other.get(), kWaitMs);
    if (!s_scene.bHeld)
        wrong += "the copy never reached the no-access page; ";
    if (std::memcmp(view.get(), pSource, 2 * kPageSize) != 0)
        wrong += "the view does not hold the source; ";
    if (!s_scene.bSeenOnOther)
        wrong += "the other thread's exception did not reach its handler; ";
    if (s_scene.nBlocksAfter != s_scene.nBlocksBefore)
        wrong += "handling the other thread's exception allocated " +
                 std::to_string(s_scene.nBlocksAfter - s_scene.nBlocksBefore) + " heap blocks; ";
    // The copy has ended: the copying thread's own exceptions pass too.
    RaiseInView();
    if (!s_scene.bSeenOnCopier)
        wrong += "after the copy, the copying thread's exception did not reach its handler; ";
    RemoveVectoredExceptionHandler(pHandler);
    VirtualFree(pSource, 0, MEM_RELEASE);
    return wrong;
}

} // namespace

// An exception on another thread while a copy runs (here one raised as an
// access violation at an address inside the view) is not the copy's: it goes
// on, untouched, to the handlers after the guard. Taken for the copy's, the
// other thread would jump into the copying thread's stack; and the guard may
// not allocate on a thread's first exception, which may come when the address
// space is used up. Played in a process of its own, which a wrong turn ends.
TEST(CopyIntoViewDeathTest, AnExceptionOnAnotherThreadDuringTheCopyGoesOnUntouched)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A wrong turn ends the process at once: no crash dialog on
            // Windows, no debugger under Wine.
            SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
            CloseHandle(CreateThread(nullptr, 0, &Watchdog, nullptr, 0, nullptr));
            const std::string wrong = PlayScene();
            std::fprintf(stderr, "%s\n", wrong.empty() ? "all as expected" : wrong.c_str());
            std::fflush(stderr);
            std::_Exit(wrong.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "all as expected");
}

// The guard takes only a fault inside the view for its own: one at the
// source (a bad block, not a full disk) still ends the process.
TEST(CopyIntoViewDeathTest, AFaultOutsideTheViewIsNotTaken)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const MappingHandle mapping(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, nullptr));
    ASSERT_TRUE(mapping);
    const MappedView view(MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, 4096));
    ASSERT_TRUE(view);
    const void* pUnreadable = reinterpret_cast<const void*>(uintptr_t{16});
    // Windows would hold the dying process in its crash dialog; Wine shows none.
    EXPECT_DEATH(
        {
            SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
            CopyIntoView(view.get(), pUnreadable, 4096);
        },
        "");
}
