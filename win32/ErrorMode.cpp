#include "win32/ErrorMode.h"

#include <windows.h>

void FailCriticalErrorsSilently()
{
    // Windows XP has no call that only reads the mode: setting one gives the
    // mode before it. The bit is in both, so it is never off in between.
    const UINT uMode = ::SetErrorMode(SEM_FAILCRITICALERRORS);
    ::SetErrorMode(uMode | SEM_FAILCRITICALERRORS);
}
