// The stand-in map viewer ("14 VMMap.exe", built with the window tests): put
// where Kavoster finds it, and the command line it records read back.
#pragma once

#include "TestFiles.h"

#include <windows.h>

#include <optional>
#include <string>

constexpr char kMapViewerName[] = "14 VMMap.exe";

// Copies the stand-in into `folder`; false when it cannot.
inline bool PlaceMapViewer(const std::string& folder)
{
    std::string standIn = KAV_VMMAP_STANDIN;
    if (!standIn.empty() && standIn.front() == '/')
        standIn.insert(0, "Z:");
    for (char& ch : standIn) {
        if (ch == '/')
            ch = '\\';
    }
    return CopyFileA(standIn.c_str(), (folder + "\\" + kMapViewerName).c_str(), FALSE) != FALSE;
}

// The command line that the stand-in recorded at `record`, once it has; nullopt
// when nothing came within `timeoutMs`.
inline std::optional<std::string> WaitForRecord(const std::string& record, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    do {
        if (const std::optional<Bytes> bytes = ReadWholeFile(record))
            return std::string(bytes->begin(), bytes->end());
        Sleep(10);
    } while (GetTickCount() - start < timeoutMs);
    return std::nullopt;
}
