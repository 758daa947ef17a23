// The main dialog as the program shows it, for the tests of the dialog and
// of its commands: run as the application's main window, clicked with
// PostClick (UserInput.h).
#pragma once

#include "ChildProcess.h"
#include "DialogSteps.h"
#include "TargetProcess.h"
#include "UserInput.h"
#include "ui/MainDialog.h"

#include <string>
#include <vector>

// Runs `dialog` modally as the program runs it: the application's main
// window, with no parent. Gives DoModal's result.
INT_PTR RunAsMainWindow(MainDialog& dialog);

// The processes that the commands' tables name: the target helper, and an
// entry whose process has ended.
struct CommandProcesses
{
    TargetProcess target;
    EndedEntry ended = EndedProcessEntry();
    // Empty when both are there; else why not.
    std::string Failure() const;
};

// Opens `dialog` as the application's main window (real template, process
// list filled from a real snapshot), runs `steps` while it is open and then
// closes it. False when the steps did not all run.
bool RunMainDialog(MainDialog& dialog, DialogSteps& steps);

// Puts `entries` in place of the process list's entries and selects
// entry nSelect (-1: none).
void SetProcessEntries(MainDialog& dialog, const std::vector<std::string>& entries, int nSelect = 0);

// Lists `target` alone, selected, with its large block as the range.
void SelectLargeBlock(MainDialog& dialog, const TargetProcess& target);

std::string StatusText(const MainDialog& dialog);
