// Placeholders for the three commands until they land; each does nothing.
#include "ui/MainDialog.h"

void MainDialog::DumpToFile() {}
void MainDialog::LaunchMapViewer() {}
void MainDialog::ShowHexView() {}
