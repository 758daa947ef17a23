// The guard around a copy into a mapped view: it takes a fault inside the
// view on the copying thread for its own, and nothing else.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "ProcessUsage.h"
#include "Waits.h"
#include "memory/ViewCopy.h"
#include "win32/Handle.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

constexpr DWORD kPageSize = 4096;

// New pages of the paging file, mapped read/write; the view keeps them after
// the mapping's handle is closed.
MappedView MapNewPages(DWORD cbSize)
{
    const MappingHandle mapping(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, cbSize, nullptr));
    return MappedView(mapping ? MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, cbSize) : nullptr);
}

// How the copy goes on from its hold: through the source's page, opened, to
// the end; or into an in-page error raised at an address of the view, as
// Windows reports a write that a full disk cannot take, which ends the copy.
enum class HoldEnds {
    ReadOn,
    InPageError,
};

// One copy held in the middle, and an access violation raised inside its view
// from another thread meanwhile. The copy's source runs into a no-access page,
// so the copy faults there; the test's own handler holds it at that fault
// until the other thread is done, then lets the copy go on as m_holdEnds says.
// Handlers have no context of their own: the scene is static.
struct Scene
{
    HoldEnds m_holdEnds = HoldEnds::ReadOn;
    unsigned char* m_pSource = nullptr; // two pages, the second no-access until the other thread is done
    unsigned char* m_pView = nullptr;
    DWORD m_dwCopyThread = 0;
    DWORD m_dwOtherThread = 0;
    HANDLE m_hHeld = nullptr;   // set once the copy is held at its fault
    HANDLE m_hRaised = nullptr; // set once the other thread's exception is over
    bool m_bHeld = false;
    bool m_bCopying = false; // on the copying thread, from the copy's start to its end
    // A fault in the view, on the copying thread while the copy ran, reached
    // the test's handler: the guard, which ought to come first and take it,
    // came after it or let it pass.
    bool m_bPassedTheGuard = false;
    // What the test's handler saw of the exception raised in the view, per thread.
    bool m_bSeenOnOther = false;
    bool m_bSeenOnCopier = false;
    size_t m_nBlocksBefore = 0;
    size_t m_nBlocksAfter = 0;
};
Scene s_scene;

constexpr DWORD kInViewOffset = 16;
constexpr DWORD kStatusDiskFull = 0xC000007F;

// Where the copying thread goes from its hold in the in-page scene: the
// guard takes the error and ends the copy there, so this never returns.
[[noreturn]] void RaiseInPageErrorInView()
{
    const ULONG_PTR arguments[3] = {1, reinterpret_cast<ULONG_PTR>(s_scene.m_pView) + kInViewOffset, kStatusDiskFull};
    RaiseException(EXCEPTION_IN_PAGE_ERROR, 0, 3, arguments);
    std::fprintf(stderr, "the in-page error inside the view was continued where it was raised\n");
    std::fflush(stderr);
    std::_Exit(1);
}

// Added first in line, before the copy adds its guard, which goes in front.
LONG CALLBACK OnTestException(EXCEPTION_POINTERS* pInfo)
{
    const EXCEPTION_RECORD& record = *pInfo->ExceptionRecord;
    if ((record.ExceptionCode != EXCEPTION_ACCESS_VIOLATION && record.ExceptionCode != EXCEPTION_IN_PAGE_ERROR) ||
        record.NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    const ULONG_PTR nAddress = record.ExceptionInformation[1];
    const DWORD dwThread = GetCurrentThreadId();
    const ULONG_PTR nLocked = reinterpret_cast<ULONG_PTR>(s_scene.m_pSource) + kPageSize;
    if (dwThread == s_scene.m_dwCopyThread && nAddress - nLocked < kPageSize)
    {
        s_scene.m_bHeld = true;
        SetEvent(s_scene.m_hHeld);
        WaitForSingleObject(s_scene.m_hRaised, kWaitBoundMs);
        if (s_scene.m_holdEnds == HoldEnds::InPageError)
        {
            // On as if the copy had called RaiseInPageErrorInView, as the
            // guard itself goes on.
            CONTEXT& context = *pInfo->ContextRecord;
            context.Esp = (context.Esp & ~DWORD{15}) - sizeof(DWORD);
            *reinterpret_cast<DWORD*>(context.Esp) = 0;
            context.Eip = reinterpret_cast<DWORD>(&RaiseInPageErrorInView);
            context.EFlags &= ~DWORD{0x400};
            return EXCEPTION_CONTINUE_EXECUTION;
        }
        DWORD dwOld = 0;
        VirtualProtect(s_scene.m_pSource + kPageSize, kPageSize, PAGE_READWRITE, &dwOld);
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    if (nAddress == reinterpret_cast<ULONG_PTR>(s_scene.m_pView) + kInViewOffset)
    {
        if (dwThread == s_scene.m_dwCopyThread && s_scene.m_bCopying)
        {
            // Handed on: a guard behind this handler may still take it.
            s_scene.m_bPassedTheGuard = true;
            return EXCEPTION_CONTINUE_SEARCH;
        }
        // Raised by RaiseException, so continuing returns from it.
        if (dwThread == s_scene.m_dwOtherThread)
            s_scene.m_bSeenOnOther = true;
        if (dwThread == s_scene.m_dwCopyThread)
            s_scene.m_bSeenOnCopier = true;
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

void RaiseInView()
{
    const ULONG_PTR arguments[2] = {1, reinterpret_cast<ULONG_PTR>(s_scene.m_pView) + kInViewOffset};
    RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 2, arguments);
}

DWORD WINAPI OtherThread(void*)
{
    if (WaitForSingleObject(s_scene.m_hHeld, kWaitBoundMs) == WAIT_OBJECT_0)
    {
        // This thread has never faulted before: whatever a handler would set
        // up for a thread on its first exception, it would allocate now.
        s_scene.m_nBlocksBefore = CountHeapBlocks();
        RaiseInView();
        s_scene.m_nBlocksAfter = CountHeapBlocks();
    }
    SetEvent(s_scene.m_hRaised);
    return 0;
}

// Ends the process if the scene goes wrong in a way that never returns.
DWORD WINAPI Watchdog(void*)
{
    Sleep(3 * kWaitBoundMs);
    std::fprintf(stderr, "the scene did not end within %lu ms\n", 3 * kWaitBoundMs);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return 0;
}

// Plays the scene and says what went wrong, or nothing.
std::string PlayScene(HoldEnds holdEnds)
{
    s_scene.m_holdEnds = holdEnds;
    // The view and the source, each in a mapping of its own.
    const MappedView view = MapNewPages(2 * kPageSize);
    const MappedView source = MapNewPages(2 * kPageSize);
    const EventHandle held(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    const EventHandle raised(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!view || !source || !held || !raised)
        return "cannot set the scene up, error " + std::to_string(GetLastError());
    const void* pSource = source.get();
    s_scene.m_pSource = static_cast<unsigned char*>(source.get());
    s_scene.m_pView = static_cast<unsigned char*>(view.get());
    for (DWORD i = 0; i < 2 * kPageSize; ++i)
        s_scene.m_pSource[i] = static_cast<unsigned char>(i * 7 + 3);
    DWORD dwOld = 0;
    if (!VirtualProtect(s_scene.m_pSource + kPageSize, kPageSize, PAGE_NOACCESS, &dwOld))
        return "cannot lock the source's second page, error " + std::to_string(GetLastError());
    s_scene.m_hHeld = held.get();
    s_scene.m_hRaised = raised.get();
    s_scene.m_dwCopyThread = GetCurrentThreadId();

    // First in line, so that only a guard added after it, first in line
    // too, comes before it.
    const VectoredHandler handler(AddVectoredExceptionHandler(1, &OnTestException));
    DWORD dwOther = 0;
    const ThreadHandle other(CreateThread(nullptr, 0, &OtherThread, nullptr, CREATE_SUSPENDED, &dwOther));
    if (!handler || !other)
        return "cannot start the other thread, error " + std::to_string(GetLastError());
    s_scene.m_dwOtherThread = dwOther;
    ResumeThread(other.get());

    std::string wrong;
    s_scene.m_bCopying = true;
    const bool bCopied = CopyIntoView(view.get(), pSource, 2 * kPageSize);
    s_scene.m_bCopying = false;
    const bool bReadOn = holdEnds == HoldEnds::ReadOn;
    if (bCopied != bReadOn)
        wrong += bCopied ? "the copy went on past the in-page error; " : "the copy failed; ";
    WaitForSingleObject(other.get(), kWaitBoundMs);
    if (!s_scene.m_bHeld)
        wrong += "the copy never reached the no-access page; ";
    // An ended copy holds what it copied before the source's second page.
    if (std::memcmp(view.get(), pSource, bReadOn ? 2 * kPageSize : kPageSize) != 0)
        wrong += "the view does not hold the source; ";
    if (s_scene.m_bPassedTheGuard)
        wrong += "a fault inside the view, on the copying thread during the copy, reached the test's own handler, "
                 "first in line: the guard came after it or let it pass; ";
    if (!s_scene.m_bSeenOnOther)
        wrong += "the other thread's exception did not reach its handler; ";
    if (s_scene.m_nBlocksAfter != s_scene.m_nBlocksBefore)
        wrong += "handling the other thread's exception allocated " +
                 std::to_string(s_scene.m_nBlocksAfter - s_scene.m_nBlocksBefore) + " heap blocks; ";
    // The copy has ended: the copying thread's own exceptions pass too.
    RaiseInView();
    if (!s_scene.m_bSeenOnCopier)
        wrong += "after the copy, the copying thread's exception did not reach its handler; ";
    return wrong;
}

} // namespace

// An exception on another thread while a copy runs (here one raised as an
// access violation at an address inside the view) is not the copy's: it goes
// on, untouched, to the handlers after the guard. Taken for the copy's, the
// other thread would jump into the copying thread's stack; and the guard may
// not allocate on a thread's first exception, which may come when the address
// space is used up. The copy's own fault in the view, an in-page error as
// Windows raises one for a full disk (Wine raises an access violation there,
// which the other scene's hold stands for), the guard takes before any other
// handler, also one added first in line before the copy began. Each scene
// played in a process of its own, which a wrong turn ends.
TEST(CopyIntoViewDeathTest, AnExceptionOnAnotherThreadDuringTheCopyGoesOnUntouched)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const HoldEnds holdEnds : {HoldEnds::ReadOn, HoldEnds::InPageError})
    {
        SCOPED_TRACE(holdEnds == HoldEnds::ReadOn ? "the copy reads on" : "an in-page error in the view ends the copy");
        EXPECT_EXIT(
            {
                // No crash dialog on Windows to hold a process that took a
                // wrong turn. (Under Wine, a fault while unwinding still prints
                // the debugger's dump.)
                SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
                const ThreadHandle watchdog(CreateThread(nullptr, 0, &Watchdog, nullptr, 0, nullptr));
                const std::string wrong = PlayScene(holdEnds);
                std::fprintf(stderr, "%s\n", wrong.empty() ? "all as expected" : wrong.c_str());
                std::fflush(stderr);
                std::_Exit(wrong.empty() ? 0 : 1);
            },
            testing::ExitedWithCode(0), "all as expected");
    }
}

// The guard takes only a fault inside the view for its own: one at the
// source (a bad block, not a full disk) still ends the process, also where
// the source begins at the view's very end.
TEST(CopyIntoViewDeathTest, AFaultOutsideTheViewIsNotTaken)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The first page is the view; the second, no-access, the source just past it.
    const MappedView pages = MapNewPages(2 * kPageSize);
    DWORD dwOld = 0;
    ASSERT_TRUE(pages && VirtualProtect(static_cast<char*>(pages.get()) + kPageSize, kPageSize, PAGE_NOACCESS, &dwOld))
        << "no mapping, no view of it or no no-access page, error " << GetLastError();
    const struct
    {
        const char* pszWhat;
        const void* pUnreadable;
    } cases[] = {
        {"far from the view", reinterpret_cast<const void*>(uintptr_t{16})},
        {"at the first byte past the view", static_cast<char*>(pages.get()) + kPageSize},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        // Windows would hold the dying process in its crash dialog; Wine shows none.
        EXPECT_DEATH(
            {
                SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
                CopyIntoView(pages.get(), c.pUnreadable, kPageSize);
            },
            "");
    }
}
