// "VmMap": starts the outside map viewer for the selected process, with the
// process identifier in decimal as its one argument, and leaves it be. The
// viewer is looked for beside our exe, in the system folders and on the
// search path, never in the current folder.
#include "memory/MapViewer.h"
#include "memory/ProcessLabel.h"
#include "ui/MainDialog.h"
#include "ui/ProcessList.h"
#include "ui/StatusLine.h"

void MainDialog::LaunchMapViewer()
{
    // No selection gives the empty text, which the parse refuses.
    const std::string entry = SelectedProcessLabel(m_cbProcess);
    uint32_t processId = 0;
    if (!ParseProcessLabel(entry.c_str(), processId))
        return;

    // After a start the status line keeps whatever it showed.
    const std::optional<std::string> viewer = FindMapViewer(PlacesOfThisProcess());
    if (!viewer || !StartMapViewer(*viewer, processId))
    {
        StatusLine status(*this);
        status.Write("Failed to execute VMMAP");
    }
}
