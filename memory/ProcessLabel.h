#pragma once

// The text of one entry of the process list, "0x%08X - %s": the process
// identifier, then the executable's name as the process snapshot gives it.
// The list keeps nothing else, so the identifier is read back from it.

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t kLabelHeadLength = 2;      // "0x"
inline constexpr std::size_t kLabelIdDigits = 8;        // "%08X"
inline constexpr std::size_t kLabelSeparatorLength = 3; // " - "
inline constexpr std::size_t kMaxExeFileLength = 259;   // a process entry's name, less its terminator
inline constexpr std::size_t kMaxProcessLabelLength =
    kLabelHeadLength + kLabelIdDigits + kLabelSeparatorLength + kMaxExeFileLength;
static_assert(kMaxProcessLabelLength == 272);

// A name longer than a process entry can hold is cut at kMaxExeFileLength
// characters, so every label fits a buffer of kMaxProcessLabelLength + 1;
// nothing past that many characters of the name is read. A null name is
// taken as the empty one.
std::string FormatProcessLabel(uint32_t dwProcessId, const char* pszExeFile);

// The identifier at the head of a label. An empty or null text fails, as
// does one that ParseHexValue refuses; dwProcessId is then left as it was.
bool ParseProcessLabel(const char* pszLabel, uint32_t& dwProcessId);
