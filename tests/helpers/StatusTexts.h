// The status line's fixed texts, as the program writes them, misspellings
// included. The tests compare with these rather than with the program's own
// strings, so that a text changed in the program fails them.
#pragma once

inline constexpr char kOpeningProcess[] = "Open process...";
inline constexpr char kDumpDone[] = "Dump complite...";
inline constexpr char kCannotOpen[] = "Cann't open process!";
inline constexpr char kOutOfMemory[] = "Error - Out of memory!";
inline constexpr char kWriteFailed[] = "Error - CopyMemoryToFile";
inline constexpr char kMapViewerFailed[] = "Failed to execute VMMAP";
// The system's text for the read's error follows it.
inline constexpr char kReadFailedHead[] = "Error - ReadProcessMemory:\n";
