#include "memory/ProcessListRule.h"

#include "memory/ProcessLabel.h"

std::vector<std::string> ListedProcessLabels(ProcessWalk& walk)
{
    std::vector<std::string> labels;
    ProcessRecord record;
    for (bool bFound = walk.First(record); bFound; bFound = walk.Next(record))
    {
        if (record.dwProcessId != 0)
            labels.push_back(FormatProcessLabel(record.dwProcessId, record.pszExeFile));
    }
    return labels;
}
