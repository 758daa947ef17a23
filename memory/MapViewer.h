// The outside map viewer, "14 VMMap.exe": where it is looked for and how it
// is started. The places come in as arguments, so the search is the same
// whatever this process's own folders are; the system's own search is never
// used, as it takes the current folder, where dumps are written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The places the viewer may lie in, as the system names them; any may be
// empty, which names no place.
struct ViewerPlaces
{
    std::string m_strProgramFolder; // the folder of our own exe
    std::string m_strSystemFolder;
    std::string m_strWindowsFolder;
    std::string m_strSearchPath; // PATH: folders separated by ";"
};

// This process's places: its exe's folder, the system and Windows folders,
// and its PATH.
ViewerPlaces PlacesOfThisProcess();

// The folder part of a file's full path, through its last separator:
// "E:\" for "E:\Kavoster.exe", "E:\sub\" for "E:\sub\Kavoster.exe"; empty
// when the path has no separator.
std::string FolderOfFile(const std::string& path);

// This process's PATH, whole, however long; empty when it has none. An entry
// holding a character that the ANSI code page lacks is given empty, as the
// ANSI form would be a look-alike ("Narzedzia" for "Narzędzia" on 1252),
// the name of some other folder or of none.
std::string ReadSearchPath();

// The viewer's full path in the first place that holds it as a file: the
// program's folder, the system folder, the Windows folder's "System", the
// Windows folder, then each folder of the search path in turn. A search path
// entry may be quoted and may carry blanks around it; an entry that is not
// absolute (empty, ".", "tools", "\tools", "C:tools") is passed over, as it
// would be taken from the current folder. nullopt when no place has it.
std::optional<std::string> FindMapViewer(const ViewerPlaces& places);

// Starts the viewer at `viewerPath` with the command line
// "\"14 VMMap.exe\" <dwProcessId as a signed decimal>" and the system's default
// error mode, and leaves it be; false when the system does not start it.
bool StartMapViewer(const std::string& viewerPath, uint32_t dwProcessId);
