#include "memory/ListedProcesses.h"

#include "memory/ProcessLabel.h"

namespace
{

bool SkipIdle(ProcessWalk& walk, bool bFound, ProcessRecord& record)
{
    while (bFound && record.dwProcessId == 0)
        bFound = walk.Next(record);
    return bFound;
}

} // namespace

std::vector<std::string> ListedProcessLabels(ProcessWalk& walk)
{
    std::vector<std::string> labels;
    ProcessRecord record;
    for (bool bFound = SkipIdle(walk, walk.First(record), record); bFound;
         bFound = SkipIdle(walk, walk.Next(record), record))
        labels.push_back(FormatProcessLabel(record.dwProcessId, record.pszExeFile));
    return labels;
}
