// "VmMap": starts the outside map viewer for the selected process, with the
// process identifier in decimal as its one argument, and leaves it be. The
// viewer is looked for beside our exe, in the system folders and on the
// search path, never in the current folder.
#include "ui/MainDialog.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "memory/ProcessLabel.h"
#include "memory/ProcessList.h"
#include "platform/Handle.h"
#include "ui/StatusLine.h"

namespace
{

constexpr char kViewerFileName[] = "14 VMMap.exe";
constexpr char kCommandLineFormat[] = "\"14 VMMap.exe\" %d";
// A writable area: CreateProcessA may change the command line it is given.
constexpr size_t kCommandLineSize = 1024;

// A folder as a search place: under a drive's root or a network share.
// Anything else ("", ".", "tools", "\\tools", "C:tools") is taken from the
// current folder, which the search must never reach.
bool IsAbsoluteFolder(const std::string& folder)
{
    if (folder.size() < 3)
        return false;
    const char chDrive = static_cast<char>(folder[0] | 0x20);
    if (chDrive >= 'a' && chDrive <= 'z' && folder[1] == ':')
        return folder[2] == '\\' || folder[2] == '/';
    return folder[0] == '\\' && folder[1] == '\\' && folder[2] != '\\';
}

// The viewer's full path in `folder`, when a file (not a folder) of that
// name is there.
std::optional<std::string> ViewerIn(std::string folder)
{
    if (!IsAbsoluteFolder(folder))
        return std::nullopt;
    if (folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    const std::string path = folder + kViewerFileName;
    if (path.size() >= MAX_PATH)
        return std::nullopt;
    const DWORD dwAttributes = ::GetFileAttributesA(path.c_str());
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return path;
}

// A folder that the system gives in a MAX_PATH buffer; empty when it does not.
std::string FolderFrom(UINT nLength, const char* pszFolder)
{
    return nLength > 0 && nLength < MAX_PATH ? std::string(pszFolder, nLength) : std::string();
}

std::string ProgramFolder()
{
    char szPath[MAX_PATH] = {};
    const std::string path = FolderFrom(::GetModuleFileNameA(nullptr, szPath, MAX_PATH), szPath);
    const size_t nSlash = path.rfind('\\');
    return nSlash == std::string::npos ? std::string() : path.substr(0, nSlash);
}

std::string SystemFolder()
{
    char szFolder[MAX_PATH] = {};
    return FolderFrom(::GetSystemDirectoryA(szFolder, MAX_PATH), szFolder);
}

std::string WindowsFolder()
{
    char szFolder[MAX_PATH] = {};
    return FolderFrom(::GetWindowsDirectoryA(szFolder, MAX_PATH), szFolder);
}

std::string SearchPathText()
{
    const DWORD nSize = ::GetEnvironmentVariableA("PATH", nullptr, 0);
    if (nSize == 0)
        return std::string();
    std::vector<char> buffer(nSize, '\0');
    const DWORD nLength = ::GetEnvironmentVariableA("PATH", buffer.data(), nSize);
    return nLength < nSize ? std::string(buffer.data(), nLength) : std::string();
}

// The places the system searches for the first word of a command line, in
// its order, less the current folder: that is where dumps are written, and a
// viewer planted there would run with our rights (often an administrator's,
// with the debug privilege on). The system's own switch for leaving it out
// does not exist on XP, so the search is ours.
std::optional<std::string> FindViewer()
{
    const std::string windowsFolder = WindowsFolder();
    const std::string fixedPlaces[] = {
        ProgramFolder(),
        SystemFolder(),
        // The 16-bit system folder has no call of its own.
        windowsFolder.empty() ? std::string() : windowsFolder + "\\System",
        windowsFolder,
    };
    for (const std::string& folder : fixedPlaces)
        if (std::optional<std::string> path = ViewerIn(folder))
            return path;

    const std::string searchPath = SearchPathText();
    for (size_t nStart = 0; nStart <= searchPath.size();)
    {
        const size_t nEnd = std::min(searchPath.find(';', nStart), searchPath.size());
        std::string folder = searchPath.substr(nStart, nEnd - nStart);
        if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"')
            folder = folder.substr(1, folder.size() - 2);
        if (std::optional<std::string> path = ViewerIn(folder))
            return path;
        nStart = nEnd + 1;
    }
    return std::nullopt;
}

} // namespace

// The record sizes the system expects of a 32-bit program.
static_assert(sizeof(STARTUPINFOA) == 68);

void MainDialog::LaunchMapViewer()
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;

    // No selection gives the empty text, which the parse refuses.
    const std::string entry = SelectedProcessLabel(m_cbProcess);
    uint32_t processId = 0;
    if (!ParseProcessLabel(entry.c_str(), processId))
        return;

    char szCommandLine[kCommandLineSize];
    wsprintfA(szCommandLine, kCommandLineFormat, static_cast<int>(processId));

    // Named in full, so that the system does not search again on its own;
    // the command line stays the viewer's usual one.
    const std::optional<std::string> viewer = FindViewer();
    PROCESS_INFORMATION started{};
    if (!viewer || !::CreateProcessA(viewer->c_str(), szCommandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                     &startup, &started))
    {
        StatusLine status(*this);
        status.Write("Failed to execute VMMAP");
        return;
    }
    // The viewer lives on its own: neither waited for nor watched. Owners go
    // in reverse order, so the process's handle is closed first, then the
    // thread's.
    const ThreadHandle thread(started.hThread);
    const ProcessHandle process(started.hProcess);
}
