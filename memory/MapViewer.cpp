#include "memory/MapViewer.h"

#include "win32/ExactAnsi.h"
#include "win32/Handle.h"
#include "win32/PathText.h"
#include "win32/SystemPaths.h"

#include <windows.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace
{

constexpr char kViewerFileName[] = "14 VMMap.exe";
constexpr char kCommandLineFormat[] = "\"14 VMMap.exe\" %d";
// A writable area: CreateProcessA may change the command line it is given.
constexpr size_t kCommandLineSize = 1024;

// The record sizes the system expects of a 32-bit program.
static_assert(sizeof(STARTUPINFOA) == 68);

// The viewer's full path in `folder`, when a file (not a folder) of that
// name is there; never in a folder taken from the current one.
std::optional<std::string> ViewerIn(std::string_view folder)
{
    if (!IsAbsolutePath(folder))
        return std::nullopt;
    std::string path = InFolder(std::string(folder), kViewerFileName);
    if (path.size() >= MAX_PATH)
        return std::nullopt;
    const DWORD dwAttributes = ::GetFileAttributesA(path.c_str());
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return path;
}

// No folder name ends in a blank (the system drops them from the last name
// of a path), so blanks around an entry are the editing of PATH, not the
// folder's; inside quotes too.
std::string_view Trimmed(std::string_view text)
{
    const size_t nStart = text.find_first_not_of(" \t");
    if (nStart == std::string_view::npos)
        return std::string_view();
    return text.substr(nStart, text.find_last_not_of(" \t") - nStart + 1);
}

std::string_view SearchPathFolder(std::string_view entry)
{
    entry = Trimmed(entry);
    if (entry.size() >= 2 && entry.front() == '"' && entry.back() == '"')
        entry = Trimmed(entry.substr(1, entry.size() - 2));
    return entry;
}

} // namespace

std::string FolderOfFile(const std::string& path)
{
    return path.substr(0, AfterLastSeparator(path));
}

std::string ReadSearchPath()
{
    // Read in UTF-16: Wine 8's GetEnvironmentVariableA cuts a double-byte
    // text at its length in UTF-16 characters, and the ANSI form of an entry
    // with a character the code page lacks would name a look-alike folder.
    // The text may grow between the two calls (another thread may set it):
    // the second call then gives the size it needs now, and the read is
    // retried.
    std::vector<wchar_t> text;
    DWORD nLength = 0;
    for (DWORD nSize = ::GetEnvironmentVariableW(L"PATH", nullptr, 0); nSize > 0;)
    {
        text.assign(nSize, L'\0');
        nLength = ::GetEnvironmentVariableW(L"PATH", text.data(), nSize);
        if (nLength < nSize)
            break;
        nSize = nLength;
    }

    // Entry by entry: one without an exact ANSI form names no folder the
    // search can look in, and is emptied; the others stay as they are.
    const std::wstring_view wide(text.data(), nLength);
    std::string path;
    for (size_t nStart = 0; nStart < wide.size();)
    {
        const size_t nEnd = std::min(wide.find(L';', nStart), wide.size());
        if (const std::optional<std::string> entry = ExactAnsi(wide.substr(nStart, nEnd - nStart)))
            path += *entry;
        if (nEnd < wide.size())
            path += ';';
        nStart = nEnd + 1;
    }
    return path;
}

ViewerPlaces PlacesOfThisProcess()
{
    ViewerPlaces places;
    places.m_strProgramFolder = FolderOfFile(ExecutablePath());
    places.m_strSystemFolder = SystemFolder();
    places.m_strWindowsFolder = WindowsFolder();
    places.m_strSearchPath = ReadSearchPath();
    return places;
}

std::optional<std::string> FindMapViewer(const ViewerPlaces& places)
{
    const std::string& windowsFolder = places.m_strWindowsFolder;
    const std::string fixedPlaces[] = {
        places.m_strProgramFolder,
        places.m_strSystemFolder,
        // The 16-bit system folder has no call of its own.
        windowsFolder.empty() ? std::string() : InFolder(windowsFolder, "System"),
        windowsFolder,
    };
    for (const std::string& folder : fixedPlaces)
        if (std::optional<std::string> path = ViewerIn(folder))
            return path;

    // ";" is never the second byte of a double-byte character.
    const std::string_view searchPath = places.m_strSearchPath;
    for (size_t nStart = 0; nStart <= searchPath.size();)
    {
        const size_t nEnd = std::min(searchPath.find(';', nStart), searchPath.size());
        if (std::optional<std::string> path = ViewerIn(SearchPathFolder(searchPath.substr(nStart, nEnd - nStart))))
            return path;
        nStart = nEnd + 1;
    }
    return std::nullopt;
}

bool StartMapViewer(const std::string& viewerPath, uint32_t dwProcessId)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    char szCommandLine[kCommandLineSize];
    ::wsprintfA(szCommandLine, kCommandLineFormat, static_cast<int>(dwProcessId));

    // Named in full, so that the system does not search again on its own;
    // the command line stays the viewer's usual one. It starts with the
    // system's default error mode, not Kavoster's: critical errors fail
    // silently for Kavoster's own probes of folders and names, which nobody
    // watches, while the viewer is a program the user works in, where a drive
    // without a medium is for the system to ask about, as when the shell
    // starts it.
    PROCESS_INFORMATION started{};
    if (!::CreateProcessA(viewerPath.c_str(), szCommandLine, nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE,
                          nullptr, nullptr, &startup, &started))
        return false;
    // The viewer lives on its own: neither waited for nor watched. Owners go
    // in reverse order, so the process's handle is closed first, then the
    // thread's.
    const ThreadHandle thread(started.hThread);
    const ProcessHandle process(started.hProcess);
    return true;
}
