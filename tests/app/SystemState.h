// What a run of the program could leave behind: the registry's contents and
// the listings of the folders where a program writes its files.
#pragma once

#include <map>
#include <string>
#include <vector>

struct SystemState
{
    // "HKLM\Key\Sub\[value]" or "HKLM\Key\Sub\" (the key itself) -> type and bytes.
    std::map<std::string, std::string> registry;
    // "folder\name" -> size and last write time.
    std::map<std::string, std::string> files;
};

// The registry (both machine and user trees, except the keys the system
// itself keeps changing) and the listings of the program's folder, of
// workDir, and of the Windows folder, where initialisation files go.
SystemState CaptureSystemState(const std::string& workDir);

// One line per entry added, removed or changed.
std::vector<std::string> Differences(const SystemState& before, const SystemState& after);

// An empty folder of that name in the temporary folder.
std::string FreshDirectory(const char* pszName);
