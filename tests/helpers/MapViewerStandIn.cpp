// Stands in for the outside map viewer "14 VMMap.exe" in the tests: writes
// the command line it was started with into the file that KAV_VMMAP_RECORD
// names, and ends. The file appears whole or not at all.
#include "MapViewerRecord.h"

#include <windows.h>

#include <cstring>
#include <string>

int main()
{
    char szRecord[MAX_PATH] = {};
    if (GetEnvironmentVariableA(kMapViewerRecordVariable, szRecord, MAX_PATH) == 0)
        return 2;
    const std::string partial = std::string(szRecord) + ".partial";
    const HANDLE hFile =
        CreateFileA(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return 3;
    const char* pszCommandLine = GetCommandLineA();
    DWORD cbWritten = 0;
    const BOOL bWritten = WriteFile(hFile, pszCommandLine, static_cast<DWORD>(std::strlen(pszCommandLine)),
                                    &cbWritten, nullptr);
    CloseHandle(hFile);
    if (!bWritten || !MoveFileExA(partial.c_str(), szRecord, MOVEFILE_REPLACE_EXISTING))
        return 4;
    return 0;
}
