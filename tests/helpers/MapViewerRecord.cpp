#include "MapViewerRecord.h"

#include "HelperPath.h"
#include "TestFiles.h"

std::string MapViewerStandInPath()
{
    return WindowsPath(KAV_VMMAP_STANDIN);
}

bool PlaceMapViewer(const std::string& folder)
{
    // FALSE lets the copy replace a file that is already there.
    return CopyFileA(MapViewerStandInPath().c_str(), (folder + "\\" + kMapViewerName).c_str(), FALSE) != FALSE;
}

std::optional<std::string> WaitForRecord(const std::string& record, DWORD dwTimeoutMs)
{
    std::optional<Bytes> bytes;
    // The lambda keeps the bytes of the successful read, so the file is not read again.
    if (!WaitFor([&] { return (bytes = ReadWholeFile(record)).has_value(); }, dwTimeoutMs))
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<DWORD> RecordedViewerId(const std::string& record)
{
    const std::optional<Bytes> bytes = ReadWholeFile(record + kMapViewerIdSuffix);
    // An empty file counts as no identifier, as strtoul would turn it into 0.
    if (!bytes || bytes->empty())
        return std::nullopt;
    return static_cast<DWORD>(std::strtoul(std::string(bytes->begin(), bytes->end()).c_str(), nullptr, 10));
}

std::optional<std::string> RecordedViewerPath(const std::string& record)
{
    const std::optional<Bytes> bytes = ReadWholeFile(record + kMapViewerPathSuffix);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

void ForgetRecord(const std::string& record)
{
    ::DeleteFileA(record.c_str());
    ::DeleteFileA((record + kMapViewerIdSuffix).c_str());
    ::DeleteFileA((record + kMapViewerPathSuffix).c_str());
}
