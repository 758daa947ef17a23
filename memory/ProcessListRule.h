// The process list's rule: which entries of a process snapshot it shows. No
// Windows header: the snapshot comes in as a walk, so the rule builds and is
// tested on the host too.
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

// The label (ProcessLabel.h) of every entry the walk gives, in its order, but
// those of identifier 0, the idle pseudo-process that no command can open.
std::vector<std::string> ListedProcessLabels(ProcessWalk& walk);
