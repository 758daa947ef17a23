// The stand-in map viewer (MapViewerStandIn.cpp, "14 VMMap.exe"): put where
// Kavoster looks for it, and the command line it records read back.
#pragma once

#include "ScopedSettings.h"
#include "Waits.h"
#include "win32/Handle.h"

#include <windows.h>

#include <optional>
#include <string>

constexpr char kMapViewerName[] = "14 VMMap.exe";
// Names the file in which a started stand-in records its command line; a
// program hands its environment on to what it starts.
constexpr char kMapViewerRecordVariable[] = "KAV_VMMAP_RECORD";
// Beside the record, the stand-in's process identifier in decimal, and the
// path of the copy that ran.
constexpr char kMapViewerIdSuffix[] = ".id";
constexpr char kMapViewerPathSuffix[] = ".path";
// Milliseconds for which a started stand-in stays after recording, up to
// kMaxStayMs; unset, it ends at once.
constexpr char kMapViewerStayVariable[] = "KAV_VMMAP_STAY_MS";
constexpr unsigned long kMaxStayMs = 30000;
// A handle value, in hexadecimal, that the starting test holds open and
// inheritable, to a mapping that begins with kInheritedMarker. Beside the
// record the stand-in notes whether that value names such a mapping in its
// own process: "inherited", "not inherited", or "no probe" when unset.
constexpr char kMapViewerProbeVariable[] = "KAV_VMMAP_PROBE";
constexpr char kMapViewerHandleSuffix[] = ".handle";
constexpr char kInheritedMarker[] = "a handle of the test that started this viewer";

// The stand-in as the build left it: in a folder of its own, so that the
// system never finds it beside a test's exe.
std::string MapViewerStandInPath();

// Copies the stand-in into `folder` as kMapViewerName; false when it cannot,
// with GetLastError's reason.
bool PlaceMapViewer(const std::string& folder);

// The command line that the stand-in recorded at `record`, once it has;
// nullopt when nothing came within dwTimeoutMs.
std::optional<std::string> WaitForRecord(const std::string& record, DWORD dwTimeoutMs = kWaitBoundMs);

// The process identifier of the stand-in that wrote `record`; nullopt when
// there is no such record.
std::optional<DWORD> RecordedViewerId(const std::string& record);

// The path of the stand-in copy that wrote `record`, as it ran; nullopt when
// there is no such record.
std::optional<std::string> RecordedViewerPath(const std::string& record);

// What the stand-in that wrote `record` found of the probe's handle;
// nullopt when there is no such record.
std::optional<std::string> RecordedHandleProbe(const std::string& record);

// A mapping that holds kInheritedMarker, through a handle that every program
// this process starts with inheritance would get; its value announced in
// kMapViewerProbeVariable while the owner lives.
class InheritableProbe
{
public:
    InheritableProbe();
    bool IsReady() const { return m_announced.has_value(); }

private:
    MappingHandle m_mapping;
    std::optional<EnvironmentSet> m_announced;
};

// Deletes `record` and the files beside it, so that the next start writes
// them anew.
void ForgetRecord(const std::string& record);
