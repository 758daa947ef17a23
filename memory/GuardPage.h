// Whether a range of another process's memory holds a guard page, asked before
// the capture reads it: on Windows a read spends the page's one-shot alarm, and
// a thread whose stack guard that was ends its process at the next growth.
#pragma once

#include <windows.h>

#include <cstdint>

// The error the capture reports for such a range, unread: 299, as Windows' own read of such a range fails.
constexpr DWORD kGuardPageReadError = ERROR_PARTIAL_COPY;

// True once a committed guard page is found among the nSize bytes from nBase in process dwProcessId, whatever
// the queries after it give. False when none is found before the range ends or a query fails, for no bytes,
// a range past 4 GiB, or a process that does not open with PROCESS_QUERY_INFORMATION alone (its own handle).
bool RangeHoldsGuardPage(DWORD dwProcessId, uint32_t nBase, uint32_t nSize);
