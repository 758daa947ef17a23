// Stands in for the outside map viewer "14 VMMap.exe" in the tests: writes
// the command line it was started with into the file that KAV_VMMAP_RECORD
// names, its process identifier into that name plus ".id" and its own file's
// path (which copy started) into that name plus ".path", whether it got the
// starting test's probe handle into that name plus ".handle", and ends. The
// record appears whole or not at all, and after the other two. With
// KAV_VMMAP_STAY_MS set it stays that many milliseconds more (at most
// kMaxStayMs), as a real viewer stays open, for whoever ends it.
#include "MapViewerRecord.h"
#include "TestFiles.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

bool WriteTextWhole(const std::string& path, const char* pszText)
{
    return WriteWholeFile(path, Bytes(pszText, pszText + std::strlen(pszText)));
}

// Whether the handle value that the starting test announced names its
// mapping here too: only a handle handed on at the start does.
const char* ProbeFinding()
{
    char szValue[16] = {};
    if (GetEnvironmentVariableA(kMapViewerProbeVariable, szValue, sizeof szValue) == 0)
        return "no probe";
    const auto hMapping = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(std::strtoul(szValue, nullptr, 16)));
    void* pView = MapViewOfFile(hMapping, FILE_MAP_READ, 0, 0, sizeof kInheritedMarker);
    const bool bInherited = pView != nullptr && std::memcmp(pView, kInheritedMarker, sizeof kInheritedMarker) == 0;
    if (pView != nullptr)
        UnmapViewOfFile(pView);
    return bInherited ? "inherited" : "not inherited";
}

} // namespace

int main()
{
    char szRecord[MAX_PATH] = {};
    if (GetEnvironmentVariableA(kMapViewerRecordVariable, szRecord, MAX_PATH) == 0)
        return 2;
    char szId[16];
    std::snprintf(szId, sizeof szId, "%lu", GetCurrentProcessId());
    char szSelf[MAX_PATH] = {};
    if (GetModuleFileNameA(nullptr, szSelf, MAX_PATH) == 0)
        return 3;
    const std::string partial = std::string(szRecord) + ".partial";
    if (!WriteTextWhole(std::string(szRecord) + kMapViewerIdSuffix, szId) ||
        !WriteTextWhole(std::string(szRecord) + kMapViewerPathSuffix, szSelf) ||
        !WriteTextWhole(std::string(szRecord) + kMapViewerHandleSuffix, ProbeFinding()) ||
        !WriteTextWhole(partial, GetCommandLineA()))
        return 3;
    if (!MoveFileExA(partial.c_str(), szRecord, MOVEFILE_REPLACE_EXISTING))
        return 4;

    char szStay[16] = {};
    if (GetEnvironmentVariableA(kMapViewerStayVariable, szStay, sizeof szStay) > 0)
        Sleep(static_cast<DWORD>(std::min<unsigned long>(std::strtoul(szStay, nullptr, 10), kMaxStayMs)));
    return 0;
}
