#include "memory/ViewCopy.h"

#include "win32/Handle.h"

#include <windows.h>

#include <atomic>
#include <csetjmp>
#include <cstring>

namespace
{

// The copy in progress, if any: what the fault handler may take for its
// own, and where it resumes.
struct ActiveCopy
{
    uintptr_t nViewStart;
    uint32_t nSize;
    std::jmp_buf resume;
};

// The handler runs on whichever thread faults, first in line, for every
// exception of the process while a copy runs. It must touch nothing that a
// thread sets up on first use (a thread_local of this toolchain allocates
// there), so the copy is a plain static, owned by the thread whose identifier
// is in s_nCopyThread (0: no copy), and only that thread ever reads it.
ActiveCopy* s_pActiveCopy = nullptr;
std::atomic<DWORD> s_nCopyThread = 0;
// The handler may take no lock.
static_assert(std::atomic<DWORD>::is_always_lock_free);

// Runs in place of the faulting copy, on the copying thread's own stack and
// outside the system's exception dispatch, so that the jump back to
// CopyIntoView is an ordinary one up the stack.
[[noreturn]] void AbandonCopy()
{
    std::longjmp(s_pActiveCopy->resume, 1);
}

LONG CALLBACK OnViewFault(EXCEPTION_POINTERS* pInfo)
{
    const EXCEPTION_RECORD& record = *pInfo->ExceptionRecord;
    // Windows reports a page that cannot be written back as an in-page
    // error, Wine as an access violation; both give the address second.
    if (record.ExceptionCode != EXCEPTION_ACCESS_VIOLATION && record.ExceptionCode != EXCEPTION_IN_PAGE_ERROR)
        return EXCEPTION_CONTINUE_SEARCH;
    if (s_nCopyThread.load() != ::GetCurrentThreadId() || record.NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    const ActiveCopy& copy = *s_pActiveCopy;
    const uintptr_t nAddress = record.ExceptionInformation[1];
    if (nAddress < copy.nViewStart || nAddress - copy.nViewStart >= copy.nSize)
        return EXCEPTION_CONTINUE_SEARCH;

    // Continue in AbandonCopy as if the copy had called it: the stack
    // aligned beneath the copy's frame, room for a return address that is
    // never used, and the direction flag clear as every function expects.
    CONTEXT& context = *pInfo->ContextRecord;
    context.Esp = (context.Esp & ~DWORD{15}) - sizeof(DWORD);
    *reinterpret_cast<DWORD*>(context.Esp) = 0;
    context.Eip = reinterpret_cast<DWORD>(&AbandonCopy);
    context.EFlags &= ~DWORD{0x400};
    return EXCEPTION_CONTINUE_EXECUTION;
}

bool GuardedCopy(ActiveCopy& copy, void* pView, const void* pSource, uint32_t nSize)
{
    // First in line, so that no other handler sees our fault before we do.
    const VectoredHandler handler(::AddVectoredExceptionHandler(1, &OnViewFault));
    if (!handler)
        return false;
    if (setjmp(copy.resume) != 0)
        return false;
    // Nothing between here and the end of the copy may need cleaning up:
    // a fault leaves it by the jump above.
    std::memcpy(pView, pSource, nSize);
    return true;
}

} // namespace

bool CopyIntoView(void* pView, const void* pSource, uint32_t nSize)
{
    ActiveCopy copy{reinterpret_cast<uintptr_t>(pView), nSize, {}};
    // One copy at a time in the process: a second thread's cannot be guarded.
    DWORD nFree = 0;
    if (!s_nCopyThread.compare_exchange_strong(nFree, ::GetCurrentThreadId()))
        return false;
    s_pActiveCopy = &copy;
    const bool bCopied = GuardedCopy(copy, pView, pSource, nSize);
    s_pActiveCopy = nullptr;
    s_nCopyThread.store(0);
    return bCopied;
}
