// Copies one range of another process's memory into a buffer of our own.
//
// To use: pass the selected process entry's text ("0x%08X - name"), the base
// and size texts ("0x%08X") and where status texts go. An empty block means
// the capture failed or was refused; otherwise the block holds exactly the
// requested bytes and the caller owns them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

// The result of a capture. The empty block has no buffer and a count of 0; a
// range that is only partly readable never gives a partial block.
struct CapturedBlock
{
    std::unique_ptr<unsigned char[]> m_pData;
    uint32_t m_nCount = 0;

    explicit operator bool() const { return m_pData != nullptr; }
};

// Receives whole status texts, each replacing the one before; the main dialog
// writes them into its status line.
class StatusOutput
{
public:
    virtual void Write(const char* pszText) = 0;

protected:
    ~StatusOutput() = default;
};

// The call the range is read with; the program always uses the system's.
// Windows fails a partly readable range with the count of the part it read,
// Wine always with 0, so tests hand in a read of their own to see such a
// failure refused whole.
using ReadMemoryStep = BOOL(WINAPI*)(HANDLE hProcess, LPCVOID pBase, LPVOID pBuffer, SIZE_T nSize, SIZE_T* pcbRead);

// Texts that do not parse end the capture silently: nothing written, nothing
// opened, nothing allocated. Every other outcome is reported on `status`. A
// range that holds a guard page is never read, `pfnRead` not called: it fails
// as Windows' read of it fails, and the page stays guarded (GuardPage.h).
CapturedBlock CaptureMemory(const char* pszEntry, const char* pszBase, const char* pszSize, StatusOutput& status,
                            ReadMemoryStep pfnRead = &::ReadProcessMemory);
