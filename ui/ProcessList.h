// The list of running processes as the process list control shows it: one
// label per process of a snapshot, in the snapshot's order.
#pragma once

#include "platform/CComboBox.h"

#include <string>

struct SnapshotSteps;

// Rebuilds the list from a new snapshot; the list is left with no selection.
void FillProcessList(CComboBox& list);

// The same over a snapshot taken and walked with `steps` (ProcessSnapshot.h).
void FillProcessList(CComboBox& list, const SnapshotSteps& steps);

// The whole text of the selected entry, or the empty text when none is
// selected; never what was typed into the box's edit field. The text is the
// one the box gives back, which on a double-byte code page may be longer
// than the longest label that went in (ProcessLabel.h).
std::string SelectedProcessLabel(const CComboBox& list);
