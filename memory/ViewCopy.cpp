#include "memory/ViewCopy.h"

#include "platform/Handle.h"

#include <windows.h>

#include <csetjmp>
#include <cstring>

namespace
{

// A registered vectored exception handler; removed when its owner goes.
using VectoredHandler = UniqueOwner<ClosedBy<PVOID, &RemoveVectoredExceptionHandler>>;

// The copy that runs on this thread, if any: what the fault handler may take
// for its own, and where it resumes.
struct ActiveCopy
{
    uintptr_t nViewStart;
    uint32_t nSize;
    std::jmp_buf resume;
};

thread_local ActiveCopy* t_pActiveCopy = nullptr;

// Runs in place of the faulting copy, on the copying thread's own stack and
// outside the system's exception dispatch, so that the jump back to
// CopyIntoView is an ordinary one up the stack.
[[noreturn]] void AbandonCopy()
{
    std::longjmp(t_pActiveCopy->resume, 1);
}

LONG CALLBACK OnViewFault(EXCEPTION_POINTERS* pInfo)
{
    const ActiveCopy* pCopy = t_pActiveCopy;
    const EXCEPTION_RECORD& record = *pInfo->ExceptionRecord;
    if (pCopy == nullptr || record.NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    // Windows reports a page that cannot be written back as an in-page
    // error, Wine as an access violation; both give the address second.
    if (record.ExceptionCode != EXCEPTION_ACCESS_VIOLATION && record.ExceptionCode != EXCEPTION_IN_PAGE_ERROR)
        return EXCEPTION_CONTINUE_SEARCH;
    const uintptr_t nAddress = record.ExceptionInformation[1];
    if (nAddress < pCopy->nViewStart || nAddress - pCopy->nViewStart >= pCopy->nSize)
        return EXCEPTION_CONTINUE_SEARCH;

    // Continue in AbandonCopy as if the copy had called it: the stack
    // aligned beneath the copy's frame, room for a return address that is
    // never used, and the direction flag clear as every function expects.
    CONTEXT& context = *pInfo->ContextRecord;
#if defined(__i386__)
    context.Esp = (context.Esp & ~DWORD{15}) - sizeof(DWORD);
    *reinterpret_cast<DWORD*>(context.Esp) = 0;
    context.Eip = reinterpret_cast<DWORD>(&AbandonCopy);
#elif defined(__x86_64__)
    context.Rsp = (context.Rsp & ~DWORD64{15}) - sizeof(DWORD64);
    *reinterpret_cast<DWORD64*>(context.Rsp) = 0;
    context.Rip = reinterpret_cast<DWORD64>(&AbandonCopy);
#else
#error "CopyIntoView resumes a faulting copy only on x86"
#endif
    context.EFlags &= ~DWORD{0x400};
    return EXCEPTION_CONTINUE_EXECUTION;
}

} // namespace

bool CopyIntoView(void* pView, const void* pSource, uint32_t nSize)
{
    ActiveCopy copy{reinterpret_cast<uintptr_t>(pView), nSize, {}};
    // First in line, so that no other handler sees our fault before we do.
    const VectoredHandler handler(AddVectoredExceptionHandler(1, &OnViewFault));
    if (!handler)
        return false;

    t_pActiveCopy = &copy;
    if (setjmp(copy.resume) != 0)
    {
        t_pActiveCopy = nullptr;
        return false;
    }
    // Nothing between here and the end of the copy may need cleaning up:
    // a fault leaves it by the jump above.
    std::memcpy(pView, pSource, nSize);
    t_pActiveCopy = nullptr;
    return true;
}
