// Which entries of a process snapshot the process list shows, and as what:
// every entry in the snapshot's order, by its label (ProcessLabel.h), but
// those with identifier 0, the system's idle pseudo-process, which no command
// can open. No Windows header: the snapshot comes in as a walk, so the rule
// builds and is tested on the host too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the list reads of one snapshot entry. The name may fill its array
// without a terminator; the label reads no more than an entry holds.
struct ProcessRecord
{
    uint32_t dwProcessId = 0;
    const char* pszExeFile = nullptr;
};

// The steps of one walk over a snapshot: First, then Next until one of them
// gives false (the end, or no snapshot at all), each filling `record`.
class ProcessWalk
{
public:
    virtual bool First(ProcessRecord& record) = 0;
    virtual bool Next(ProcessRecord& record) = 0;

protected:
    ~ProcessWalk() = default;
};

// The labels of the walk's entries in its order. An entry of identifier 0 is
// stepped over wherever it stands, a run of them whole, and one found by
// First goes on as a Next; no other entry is left out.
std::vector<std::string> ListedProcessLabels(ProcessWalk& walk);
