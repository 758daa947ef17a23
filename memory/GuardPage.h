// Whether a range of another process's memory holds a guard page, found out
// before the capture reads it.
//
// On Windows, reading another process's guard page spends its one-shot alarm:
// the read fails, and the page is left unguarded. A thread whose stack guard
// page that was can no longer grow its stack, and its process ends at the next
// growth; a debugger's memory breakpoint or a runtime's guard region is lost
// the same way. So the capture asks first and never reads such a range.
#pragma once

#include <windows.h>

#include <cstdint>

// The error a read of such a range fails with on Windows, which the capture
// reports in its place: ERROR_PARTIAL_COPY (299), whether the guard page is
// the range's first or comes after bytes that could be copied. The system's
// read checks only the range's bounds before it copies, touching no page; the
// guard page faults in the copy itself (STATUS_GUARD_PAGE_VIOLATION, the
// guard spent by that fault), and the copy's handler ends every fault it
// catches as STATUS_PARTIAL_COPY, whatever it had copied by then, nothing
// included. That status is a warning, so the read returns FALSE, and it
// becomes 299. ERROR_NOACCESS (998) comes from the bounds check alone, for a
// range that wraps or leaves the user address space; such a range never
// reaches a page, and RangeHoldsGuardPage leaves it to the read.
constexpr DWORD kGuardPageReadError = ERROR_PARTIAL_COPY;

// True when some page of the nSize bytes from nBase in the process processId
// is committed and guarded. False when none is, for a range of no bytes, and
// whenever the regions cannot be queried over the whole range: the process
// cannot be opened with PROCESS_QUERY_INFORMATION, a query fails (past the
// user address space, where the read's own checks refuse the range untouched),
// or the range runs past 4 GiB, where no 32-bit address reaches. The capture
// then reads as it would without asking.
//
// It opens a handle of its own, with that right alone, so that the capture's
// open asks for exactly the rights it always did: with the right added, a
// process whose security grants the memory rights and not this one would
// no longer open at all. The caller holds a handle to the process meanwhile,
// so the identifier still names the same process.
bool RangeHoldsGuardPage(DWORD processId, uint32_t nBase, uint32_t nSize);
