#include "memory/DumpFile.h"

#include "win32/Handle.h"

#include <windows.h>

bool EndFileAt(HANDLE hFile, uint32_t nSize)
{
    // Sizes of 2 GiB and more need the high part: as a LONG alone they would
    // be negative, the move would fail, and the end set where the pointer
    // stood, at the start. With the high part given, a low part of all ones
    // is a real position, so only the error code tells a failed move.
    LONG nHigh = 0;
    ::SetLastError(NO_ERROR);
    if (::SetFilePointer(hFile, static_cast<LONG>(nSize), &nHigh, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        ::GetLastError() != NO_ERROR)
        return false;
    return ::SetEndOfFile(hFile) != FALSE;
}

int CopyMemoryToFile(const void* pSource, uint32_t nSize, const char* pszFileName, ViewCopyStep pfnCopy)
{
    // No sharing: nobody else can open the file while it is being written.
    const FileHandle file(::CreateFileA(pszFileName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return 0;

    // The mapping makes the file nSize bytes long; an empty file cannot be mapped.
    MappingHandle mapping(::CreateFileMappingA(file.get(), nullptr, PAGE_READWRITE, 0, nSize, nullptr));
    if (!mapping)
        return 0;

    MappedView view(::MapViewOfFile(mapping.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, nSize));
    // The view alone keeps the mapping alive.
    mapping.reset();
    if (!view)
        return 0;

    if (!pfnCopy(view.get(), pSource, nSize))
        return 0;
    view.reset();

    return EndFileAt(file.get(), nSize) ? 1 : 0;
}
