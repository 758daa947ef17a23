// The paths the system names for this process, in the ANSI code page, each
// whole and exact or not at all: one that does not fit MAX_PATH, or that holds
// a character the code page lacks, is given as the empty text, since a path
// cut off or spelt with a look-alike names some other file, or none.
#pragma once

#include <string>

// The full path of this process's executable.
std::string ExecutablePath();

// The system folder.
std::string SystemFolder();

// The Windows folder. In a program linked terminal-server aware, as
// Kavoster.exe is, the system's own, not a user's private one on a terminal
// server.
std::string WindowsFolder();
