// The program's texts as the tests write them: the status line's fixed texts,
// the about box's version label, the texts the main dialog's fields take, and
// a status output that keeps what the capture writes to the status line.
// The tests compare with these rather than with the program's own strings,
// so that a text changed in the program fails them.
#pragma once

#include "memory/Capture.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The status line's texts, as the program writes them, misspellings included.
inline constexpr char kOpeningProcess[] = "Open process...";
inline constexpr char kDumpDone[] = "Dump complite...";
inline constexpr char kCannotOpen[] = "Cann't open process!";
inline constexpr char kOutOfMemory[] = "Error - Out of memory!";
inline constexpr char kWriteFailed[] = "Error - CopyMemoryToFile";
inline constexpr char kMapViewerFailed[] = "Failed to execute VMMAP";
// The system's text for the read's error follows it.
inline constexpr char kReadFailedHead[] = "Error - ReadProcessMemory:\n";

// The about box's version label of the built program, from the version
// resource's file version, 1.1.0.2.
inline constexpr char kVersionLabel[] = "Kavoster v. 1.1.0.2";

// A value as the base and size fields show it: "0x%08X".
inline std::string HexText(uint32_t value)
{
    char szText[16];
    std::snprintf(szText, sizeof(szText), "0x%08X", static_cast<unsigned>(value));
    return szText;
}

// An entry of the process list: "0x%08X - name".
inline std::string EntryText(uint32_t processId, const std::string& exeName)
{
    return HexText(processId) + " - " + exeName;
}

// A status output that keeps every text it is given, in order.
class RecordingStatus final : public StatusOutput
{
public:
    void Write(const char* pszText) override { m_texts.emplace_back(pszText); }
    // The text given last, or none.
    std::string Last() const { return m_texts.empty() ? std::string() : m_texts.back(); }

    std::vector<std::string> m_texts;
};
