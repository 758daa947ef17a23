// The program's fixed texts, as it writes them, misspellings included: the
// status line's, and the about box's version label of the built program.
// The tests compare with these rather than with the program's own strings,
// so that a text changed in the program fails them.
#pragma once

inline constexpr char kOpeningProcess[] = "Open process...";
inline constexpr char kDumpDone[] = "Dump complite...";
inline constexpr char kCannotOpen[] = "Cann't open process!";
inline constexpr char kOutOfMemory[] = "Error - Out of memory!";
inline constexpr char kWriteFailed[] = "Error - CopyMemoryToFile";
inline constexpr char kMapViewerFailed[] = "Failed to execute VMMAP";
// The system's text for the read's error follows it.
inline constexpr char kReadFailedHead[] = "Error - ReadProcessMemory:\n";

// From the version resource's file version, 1.1.0.2.
inline constexpr char kVersionLabel[] = "Kavoster v. 1.1.0.2";
