#include "KavosterProcess.h"

#include "ChildProcess.h"
#include "MapViewerRecord.h"
#include "ScopedSettings.h"
#include "UserInput.h"
#include "ui/resource.h"

#include <tlhelp32.h>

#include <optional>
#include <vector>

namespace
{

// Carries the wanted process into FindMainWindow and the window out of it; m_hFound stays null
// when nothing matches.
struct MainWindowSearch
{
    DWORD m_dwProcessId;
    HWND m_hFound;
};

BOOL CALLBACK FindMainWindow(HWND hWnd, LPARAM lParam)
{
    auto* pSearch = reinterpret_cast<MainWindowSearch*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(hWnd, &processId);
    // TRUE goes on to the next top-level window, FALSE stops at the first match. The title is
    // compared last, once the process, visibility and status line have matched.
    if (processId != pSearch->m_dwProcessId || !IsWindowVisible(hWnd) || GetDlgItem(hWnd, IDC_STATUS) == nullptr ||
        WindowText(hWnd) != "Kavoster")
        return TRUE;
    pSearch->m_hFound = hWnd;
    return FALSE;
}

// The processes that `parentId` started and that still run.
std::vector<DWORD> ChildrenOf(DWORD parentId)
{
    std::vector<DWORD> children;
    const SnapshotHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return children;
    PROCESSENTRY32 entry = {};
    // Process32First fails unless dwSize is set beforehand.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry))
    {
        // A process listed as its own parent is left out, so a caller that ends the children never
        // ends the parent through this list.
        if (entry.th32ParentProcessID == parentId && entry.th32ProcessID != parentId)
            children.push_back(entry.th32ProcessID);
    }
    return children;
}

} // namespace

HWND FindShownMainDialog(DWORD processId)
{
    MainWindowSearch search = {processId, nullptr};
    // EnumWindows gives FALSE when the callback stops it as well as on an error, so only m_hFound
    // is looked at.
    EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&search));
    return search.m_hFound;
}

std::string KavosterExePath()
{
    return WindowsPath(KAV_KAVOSTER_EXE);
}

KavosterProcess::KavosterProcess(const KavosterStart& start)
{
    std::string commandLine = "\"" + KavosterExePath() + "\"";
    if (!start.arguments.empty())
        commandLine += " " + start.arguments;
    // Declared outside the block because the environment settings are needed only until
    // StartProcess returns: a new process gets its own copy of the environment.
    StartedProcess started;
    {
        // Kavoster hands its environment on to the map viewer it starts.
        const EnvironmentSet record(kMapViewerRecordVariable,
                                    start.mapViewerRecord.empty() ? nullptr : start.mapViewerRecord.c_str());
        // Kavoster looks for the viewer on the search path, never in its
        // current folder.
        std::optional<EnvironmentSet> path;
        // The optional lets the setting outlive this "if" and last through the start. Folder
        // "C:\v" gives "C:\v;" followed by the old PATH; an empty folder leaves PATH as it is.
        if (!start.mapViewerFolder.empty())
            path.emplace("PATH", start.mapViewerFolder + ";" + EnvironmentText("PATH"));
        started = StartProcess(commandLine, start.currentFolder, m_strFailure);
    }
    if (!started.hProcess)
        return;
    m_hProcess = std::move(started.hProcess);
    m_dwProcessId = started.dwId;

    // WaitForInputIdle does not work under Wine: wait for the window itself.
    HWND hFound = nullptr;
    // True also when the process ended without a window, so bFound alone does not mean success:
    // hFound decides that, and bFound then tells an early end from a timeout.
    const bool bFound = WaitFor([&] {
        hFound = FindShownMainDialog(m_dwProcessId);
        return hFound != nullptr || !IsRunning();
    });
    if (hFound == nullptr)
    {
        DWORD exitCode = 0;
        // Read before Kill(), which gives up the handle.
        GetExitCodeProcess(m_hProcess.get(), &exitCode);
        m_strFailure = bFound ? "Kavoster ended before its window showed, exit code " + std::to_string(exitCode)
                              : "no window \"Kavoster\" of process " + std::to_string(m_dwProcessId) + " within " +
                                    std::to_string(kWaitBoundMs) + " ms";
        Kill();
        return;
    }
    m_hMain = hFound;
}

KavosterProcess::~KavosterProcess()
{
    Kill();
}

void KavosterProcess::EndChildren() const
{
    if (m_dwProcessId == 0)
        return;
    for (const DWORD childId : ChildrenOf(m_dwProcessId))
    {
        const ProcessHandle child(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, childId));
        if (child)
            WaitOrEnd(child.get(), 0);
    }
}

void KavosterProcess::Kill()
{
    // The handle is still held when the program has ended by itself, so its children are ended in
    // that case too. Holding it also keeps the system from giving the identifier to another
    // process while EndChildren() looks for children by it.
    if (!m_hProcess)
        return;
    // The map viewer goes too: Kavoster itself never ends it.
    EndChildren();
    WaitOrEnd(m_hProcess.get(), 0);
    // Makes a second call do nothing, such as the destructor's after a failed start or a test's
    // own Kill().
    m_hProcess.reset();
    m_hMain = nullptr;
}

bool KavosterProcess::IsRunning() const
{
    // A wait of 0 that times out means that the process has not ended.
    return m_hProcess && WaitForSingleObject(m_hProcess.get(), 0) == WAIT_TIMEOUT;
}

bool KavosterProcess::WaitForExit(DWORD* pdwExitCode) const
{
    if (!m_hProcess || WaitForSingleObject(m_hProcess.get(), kWaitBoundMs) != WAIT_OBJECT_0)
        return false;
    if (pdwExitCode != nullptr)
        GetExitCodeProcess(m_hProcess.get(), pdwExitCode);
    return true;
}

std::string KavosterProcess::Text(int nId) const
{
    return ItemText(m_hMain, nId);
}

void KavosterProcess::SetText(int nId, const std::string& text) const
{
    // The system copies the text of WM_SETTEXT into the other process, so a pointer of this one
    // will do.
    Send(Item(nId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool KavosterProcess::Click(int nId, DWORD dwTimeoutMs) const
{
    // The call needs somewhere to put the message's result, but only its own return value counts:
    // 0 for a timeout or for a control that does not exist.
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(Item(nId), BM_CLICK, 0, 0, SMTO_NORMAL, dwTimeoutMs, &result) != 0;
}

void KavosterProcess::PostClick(int nId) const
{
    ::PostClick(m_hMain, nId);
}

std::vector<std::string> KavosterProcess::Entries() const
{
    return ComboEntries(Item(IDC_PROCESS));
}

bool KavosterProcess::SelectEntry(const std::string& entry) const
{
    const std::vector<std::string> entries = Entries();
    // The whole text must match; of equal entries the first is taken.
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i] != entry)
            continue;
        const HWND hList = Item(IDC_PROCESS);
        Send(hList, CB_SETCURSEL, i, 0);
        // CB_SETCURSEL sends no notification, so the dialog would not learn of the pick without
        // this message.
        Send(m_hMain, WM_COMMAND, MAKEWPARAM(IDC_PROCESS, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
        // Asked again because the dialog's handler has run by now and may have changed the
        // selection.
        return Send(hList, CB_GETCURSEL, 0, 0) == static_cast<LRESULT>(i);
    }
    return false;
}

void KavosterProcess::ClearSelection() const
{
    // An index of -1 clears the selection. No CBN_SELCHANGE follows here, unlike in SelectEntry().
    Send(Item(IDC_PROCESS), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

HWND KavosterProcess::WaitForOwnedDialog(int nItemId) const
{
    HWND hFound = nullptr;
    // The wait's own result is not needed: hFound stays null both on a timeout and when the
    // program ends first.
    WaitFor([&] {
        hFound = FindShownDialog(m_hMain, nItemId);
        return hFound != nullptr || !IsRunning();
    });
    return hFound;
}

bool KavosterProcess::WaitUntilClosed(HWND hWnd) const
{
    // The second IsWindow() decides, since the wait also stops when the program ends.
    return WaitFor([&] { return !IsWindow(hWnd) || !IsRunning(); }) && !IsWindow(hWnd);
}
