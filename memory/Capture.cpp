#include "memory/Capture.h"

#include "memory/DebugPrivilege.h"
#include "memory/GuardPage.h"
#include "memory/HexValue.h"
#include "memory/LastError.h"
#include "memory/ProcessLabel.h"
#include "win32/Handle.h"

#include <windows.h>

#include <new>

namespace
{

constexpr char kReadFailedFormat[] = "Error - ReadProcessMemory:\n%s";

// The system text fits FormatLastError's area, so the formatted message
// always fits its own, and stays under wsprintfA's limit of 1024 characters.
constexpr size_t kMessageSize = 512;
static_assert(sizeof(kReadFailedFormat) - sizeof("%s") + kSystemTextSize <= kMessageSize);
static_assert(kMessageSize <= 1024);

} // namespace

CapturedBlock CaptureMemory(const char* pszEntry, const char* pszBase, const char* pszSize, StatusOutput& status,
                            ReadMemoryStep pfnRead)
{
    CapturedBlock block;

    uint32_t processId = 0;
    uint32_t base = 0;
    uint32_t size = 0;
    if (!ParseProcessLabel(pszEntry, processId))
        return block;
    if (!ParseHexValue(pszBase, base) || !ParseHexValue(pszSize, size))
        return block;

    EnableDebugPrivilege();

    const ProcessHandle process(
        ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
    if (!process)
    {
        status.Write("Cann't open process!");
        return block;
    }
    status.Write("Open process...");

    std::unique_ptr<unsigned char[]> pData(new (std::nothrow) unsigned char[size]);
    if (!pData)
    {
        status.Write("Error - Out of memory!");
        return block;
    }

    // A range with a guard page fails as Windows' read of it would, without
    // the read, which would leave the page unguarded in its process.
    const bool bGuarded = RangeHoldsGuardPage(processId, base, size);
    if (bGuarded)
        ::SetLastError(kGuardPageReadError);

    SIZE_T cbRead = 0;
    if (bGuarded ||
        !pfnRead(process.get(), reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(base)), pData.get(), size, &cbRead))
    {
        // Nothing may run between the failed read (or the refusal) and
        // FormatLastError, or the text would describe some other call's error.
        char szText[kSystemTextSize];
        szText[0] = '\0';
        FormatLastError(szText);
        char szMessage[kMessageSize];
        ::wsprintfA(szMessage, kReadFailedFormat, szText);
        status.Write(szMessage);
        // Whatever part was read is dropped with the buffer: never a partial block.
        return block;
    }

    status.Write("Dump complite...");
    block.m_pData = std::move(pData);
    block.m_nCount = static_cast<uint32_t>(cbRead);
    return block;
}
