// "VmMap" in the main dialog: a stand-in viewer that records its command
// line and which copy of it ran, found where the program looks for it
// (beside itself, in the system folders, on the search path), or not found:
// nowhere, or only where the program must never look, the current folder.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "LookAlikeNames.h"
#include "MainDialogRun.h"
#include "MapViewerRecord.h"
#include "ProcessUsage.h"
#include "ProgramTexts.h"
#include "ScopedSettings.h"
#include "TargetProcess.h"
#include "TestFiles.h"
#include "Waits.h"
#include "WineOrWindows.h"

#include <cstdlib>

namespace
{

// The copy of this exe runs a test of its own, which starts and waits for the
// viewer within kWaitBoundMs; its own start comes before that.
constexpr DWORD kCopyRunMs = 3 * kWaitBoundMs;

std::string Lowered(std::string path)
{
    ::CharLowerBuffA(path.data(), static_cast<DWORD>(path.size()));
    return path;
}

// The path of the copy that wrote `record`, in lower case (the system's file
// names are not case-sensitive): "(not started)" when none did.
std::string RecordedCopy(const std::string& record)
{
    const std::optional<std::string> path = RecordedViewerPath(record);
    return path ? Lowered(*path) : "(not started)";
}

enum class Viewer { Nowhere, OnTheSearchPath, InTheCurrentFolder };

// A current folder of its own, which holds the record, and a copy of the
// viewer where asked; the record's place announced to the viewers it starts,
// and an inheritable handle held for them to look for.
class ViewerFolder
{
public:
    explicit ViewerFolder(Viewer where)
    {
        m_bReady = m_folder.IsReady() && m_pathFolder.IsReady() && m_probe.IsReady();
        if (where == Viewer::OnTheSearchPath)
            m_bReady = m_bReady && PlaceMapViewer(m_pathFolder.Path());
        if (where == Viewer::InTheCurrentFolder)
            m_bReady = m_bReady && PlaceMapViewer(m_folder.Path());
    }
    bool IsReady() const { return m_bReady; }
    std::string Record() const { return m_folder.File("record.txt"); }
    const std::string& Path() const { return m_folder.Path(); }
    std::string File(const std::string& name) const { return m_folder.File(name); }
    // Where the copy on the search path lies, lowered as RecordedCopy gives it.
    std::string CopyOnTheSearchPath() const { return Lowered(m_pathFolder.File(kMapViewerName)); }
    void Forget() const { ForgetRecord(Record()); }

private:
    TempFolder m_folder;
    TempFolder m_pathFolder;
    // Left before the folders go.
    const CurrentFolderSet m_current{m_folder.Path()};
    const EnvironmentSet m_path{"PATH", m_pathFolder.Path() + ";" + EnvironmentText("PATH")};
    const EnvironmentSet m_record{kMapViewerRecordVariable, Record()};
    const InheritableProbe m_probe;
    bool m_bReady = false;
};

// Clicks "VmMap" with entry nSelect of `entries` selected (-1: none) and the
// status line reading "earlier text"; the status line afterwards, or nullopt
// when the steps did not all run.
std::optional<std::string> StatusAfterVmMap(const std::vector<std::string>& entries, int nSelect = 0)
{
    MainDialog dialog;
    std::string status;
    DialogSteps steps;
    steps
        .Then([&] {
            SetProcessEntries(dialog, entries, nSelect);
            dialog.SetDlgItemText(IDC_STATUS, "earlier text");
            PostClick(dialog.m_hWnd, IDC_VMMAP);
        })
        .Then([&] { status = StatusText(dialog); });
    if (!RunMainDialog(dialog, steps))
        return std::nullopt;
    return status;
}

} // namespace

// The viewer gets none of the program's handles: it runs on its own, and a
// handle it held would keep the object open after the program let it go
// (under Wine, as on Windows, a handle is handed on only when the start asks
// for inheritance).
TEST(LaunchMapViewer, StartsTheViewerWithTheSelectedIdInDecimalAndKeepsNothing)
{
    const CommandProcesses processes;
    ASSERT_EQ(processes.Failure(), "");
    const auto& [target, ended] = processes;

    struct Case
    {
        std::string entry;
        std::string commandLine;
    };
    const Case cases[] = {
        {"0x000001A4 - a.exe", "\"14 VMMap.exe\" 420"},
        {target.EntryText(), "\"14 VMMap.exe\" " + std::to_string(target.Id())},
        // Not looked at: an ended process's identifier is passed all the same.
        {ended.text, "\"14 VMMap.exe\" " + std::to_string(ended.dwId)},
        // The identifier goes out as a signed number.
        {"0x80000001 - high.exe", "\"14 VMMap.exe\" -2147483647"},
    };

    const ViewerFolder folder(Viewer::OnTheSearchPath);
    ASSERT_TRUE(folder.IsReady()) << "cannot copy " << MapViewerStandInPath() << ", error " << ::GetLastError();
    MainDialog dialog;
    std::vector<std::optional<std::string>> recorded;
    std::vector<std::string> copies;
    std::vector<std::string> probes;
    std::vector<std::string> statuses;
    unsigned before = 0, after = 0;
    // One start before counting, for whatever the system keeps after a first
    // click and a first start.
    DialogSteps steps;
    steps
        .Then([&] {
            SetProcessEntries(dialog, {cases[0].entry});
            PostClick(dialog.m_hWnd, IDC_VMMAP);
        })
        .Then([&] {
            WaitForRecord(folder.Record());
            folder.Forget();
            before = CountOpenHandles();
        });
    for (const Case& testCase : cases)
    {
        steps
            .Then([&] {
                SetProcessEntries(dialog, {"0x00000001 - other.exe", testCase.entry}, 1);
                dialog.SetDlgItemText(IDC_STATUS, kDumpDone);
                PostClick(dialog.m_hWnd, IDC_VMMAP);
            })
            .Then([&] {
                recorded.push_back(WaitForRecord(folder.Record()));
                copies.push_back(RecordedCopy(folder.Record()));
                probes.push_back(RecordedHandleProbe(folder.Record()).value_or("(no record)"));
                statuses.push_back(StatusText(dialog));
                folder.Forget();
            });
    }
    steps.Then([&] { after = CountOpenHandles(); });
    ASSERT_TRUE(RunMainDialog(dialog, steps));

    ASSERT_EQ(recorded.size(), std::size(cases));
    for (size_t c = 0; c < std::size(cases); ++c)
    {
        SCOPED_TRACE(testing::Message() << "case " << c << ": " << cases[c].entry);
        EXPECT_EQ(recorded[c].value_or("(not started)"), cases[c].commandLine);
        EXPECT_EQ(copies[c], folder.CopyOnTheSearchPath());
        EXPECT_EQ(probes[c], "not inherited");
        EXPECT_EQ(statuses[c], kDumpDone);
    }
    EXPECT_EQ(after, before) << "handles kept after starting the viewer";
}

TEST(LaunchMapViewer, WithoutTheViewerAnywhereReportsThatItFailed)
{
    const ViewerFolder folder(Viewer::Nowhere);
    ASSERT_TRUE(folder.IsReady());
    const std::optional<std::string> status = StatusAfterVmMap({"0x000001A4 - a.exe"});
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, kMapViewerFailed);
}

TEST(LaunchMapViewer, WithoutAnIdentifierStartsNothingAndSaysNothing)
{
    struct Case
    {
        const char* pszEntry;
        int nSelect;
    };
    const Case cases[] = {
        {"0x000001A4 - a.exe", -1}, // no entry selected
        {"", 0},                    // an empty entry
        {"explorer.exe", 0},        // no identifier at its head
    };
    const ViewerFolder folder(Viewer::OnTheSearchPath);
    ASSERT_TRUE(folder.IsReady());
    for (size_t c = 0; c < std::size(cases); ++c)
    {
        SCOPED_TRACE(testing::Message() << "case " << c << ": \"" << cases[c].pszEntry << "\", selected "
                                        << cases[c].nSelect);
        const std::optional<std::string> status = StatusAfterVmMap({cases[c].pszEntry}, cases[c].nSelect);
        ASSERT_TRUE(status);
        EXPECT_EQ(*status, "earlier text");
        const std::optional<std::string> recorded = WaitForRecord(folder.Record(), kMustNotHappenMs);
        EXPECT_FALSE(recorded) << "started with " << *recorded;
    }
}

// The first place the system looks is the folder of the program itself. A
// copy of this test exe, with the viewer beside it, run from a folder
// without one, must find it there: in a folder, at a drive's root (whose
// folder must keep its backslash, "E:\" not "E:"), and in a folder whose
// name ends in 0x5C ("表" in 932, where the byte is the character's second;
// "•" and a backslash in 1252).
TEST(LaunchMapViewer, FindsTheViewerBesideTheProgram)
{
    const TempFolder folder;
    const TempFolder currentFolder;
    const DriveRoot drive;
    ASSERT_TRUE(folder.IsReady() && currentFolder.IsReady());
    ASSERT_TRUE(drive.IsReady()) << "no drive letter could be given a root of its own";
    const std::string doubleByte = folder.File("\x95\x5C");
    ASSERT_TRUE(::CreateDirectoryA(doubleByte.c_str(), nullptr)) << "error " << ::GetLastError();
    const bool bPairs = ::IsDBCSLeadByte(0x95) != FALSE;
    const struct
    {
        const char* pszWhat;
        std::string programFolder; // where the copy and the viewer go, with its separator
    } cases[] = {
        {"a folder", folder.Path() + "\\"},
        {"a drive's root", drive.Root()},
        {"a folder whose name ends in 0x5C", bPairs ? doubleByte + "\\" : doubleByte},
    };
    char szSelf[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szSelf, MAX_PATH);
    const std::string record = currentFolder.File("record.txt");
    SCOPED_TRACE(testing::Message() << "code page " << ::GetACP());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        const std::string copy = c.programFolder + "program.exe";
        const std::string viewer = c.programFolder + kMapViewerName;
        ASSERT_TRUE(::CopyFileA(szSelf, copy.c_str(), FALSE)) << copy << ", error " << ::GetLastError();
        ASSERT_TRUE(::CopyFileA(MapViewerStandInPath().c_str(), viewer.c_str(), FALSE)) << "error " << ::GetLastError();

        std::string failure;
        StartedProcess started;
        {
            const EnvironmentSet recordSet(kMapViewerRecordVariable, record);
            const EnvironmentSet inACopy("KAV_IN_A_COPY", "1");
            started = StartProcess("\"" + copy + "\" --gtest_filter=LaunchMapViewerInACopy.StartsTheViewerBesideItself",
                                   currentFolder.Path(), failure);
        }
        EXPECT_TRUE(started.hProcess) << failure;
        if (started.hProcess)
        {
            WaitOrEnd(started.hProcess.get(), kCopyRunMs, 99);
            DWORD dwExit = 0;
            ::GetExitCodeProcess(started.hProcess.get(), &dwExit);
            EXPECT_EQ(dwExit, 0u) << "the copy's own test failed (99: it did not end in time)";
            EXPECT_EQ(WaitForRecord(record).value_or("(not started)"), "\"14 VMMap.exe\" 420");
            EXPECT_EQ(RecordedCopy(record), Lowered(viewer));
        }
        ForgetRecord(record);
        ::DeleteFileA(copy.c_str());
        ::DeleteFileA(viewer.c_str());
    }
}

// A program folder with a character the code page lacks has no ANSI name:
// its look-alike (best fit's "kavetools" for "kavętools" on 1252, the folder
// "tools" in "kav" for "kav＼tools"), which anyone may make, is some other
// folder, and a viewer there must never run with our rights. A copy of this
// test exe in such a folder, with the viewer in the look-alike, must find
// none.
TEST(LaunchMapViewer, NeverStartsTheViewerBesideALookAlikeOfTheProgramsFolder)
{
    const TempFolder folder;
    const TempFolder currentFolder;
    ASSERT_TRUE(folder.IsReady() && currentFolder.IsReady());
    wchar_t szSelf[MAX_PATH] = {};
    ASSERT_NE(::GetModuleFileNameW(nullptr, szSelf, MAX_PATH), 0u);
    const std::string record = currentFolder.File("record.txt");
    const auto findsNoViewer = [&](const std::wstring& programFolder, const std::string& lookAlike,
                                   PlantedNames& planted) {
        const std::wstring copy = programFolder + L"\\program.exe";
        const std::string viewer = lookAlike + "\\" + kMapViewerName;
        planted.AddFile(copy);
        planted.AddFile(InWide(viewer));
        ASSERT_TRUE(::CopyFileW(szSelf, copy.c_str(), FALSE)) << "error " << ::GetLastError();
        ASSERT_TRUE(::CopyFileA(MapViewerStandInPath().c_str(), viewer.c_str(), FALSE)) << "error " << ::GetLastError();

        std::string failure;
        StartedProcess started;
        {
            const EnvironmentSet recordSet(kMapViewerRecordVariable, record);
            const EnvironmentSet inACopy("KAV_IN_A_COPY", "1");
            started = StartProcess(L"\"" + copy + L"\" --gtest_filter=LaunchMapViewerInACopy.FindsNoViewerBesideItself",
                                   currentFolder.Path(), failure);
        }
        ASSERT_TRUE(started.hProcess) << failure;
        WaitOrEnd(started.hProcess.get(), kCopyRunMs, 99);
        DWORD dwExit = 0;
        ::GetExitCodeProcess(started.hProcess.get(), &dwExit);
        EXPECT_EQ(dwExit, 0u) << "the copy's own test failed (99: it did not end in time)";
        EXPECT_EQ(WaitForRecord(record, kMustNotHappenMs).value_or("(not started)"), "(not started)");
        EXPECT_EQ(RecordedCopy(record), "(not started)");
        ForgetRecord(record);
    };
    ForEachLookAlike(InWide(folder.Path()), L"tools", Planted::Folder, findsNoViewer);
}

// Run only inside the copies that the tests above start.
TEST(LaunchMapViewerInACopy, StartsTheViewerBesideItself)
{
    if (std::getenv("KAV_IN_A_COPY") == nullptr)
        GTEST_SKIP() << "runs in the copy that LaunchMapViewer.FindsTheViewerBesideTheProgram starts";
    const std::optional<std::string> status = StatusAfterVmMap({"0x000001A4 - a.exe"});
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, "earlier text");
}

TEST(LaunchMapViewerInACopy, FindsNoViewerBesideItself)
{
    if (std::getenv("KAV_IN_A_COPY") == nullptr)
        GTEST_SKIP() << "runs in the copy that LaunchMapViewer.NeverStartsTheViewerBesideALookAlikeOfTheProgramsFolder "
                        "starts";
    const std::optional<std::string> status = StatusAfterVmMap({"0x000001A4 - a.exe"});
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, kMapViewerFailed);
}

// The same for an entry of the search path: the search passes it over and
// goes on, to the next entry's viewer.
TEST(LaunchMapViewer, NeverStartsTheViewerFromALookAlikeOfASearchPathEntry)
{
    const ViewerFolder folder(Viewer::OnTheSearchPath);
    const TempFolder entries;
    ASSERT_TRUE(folder.IsReady() && entries.IsReady());
    const std::wstring systemPath = InWide(EnvironmentText("PATH"));
    const EnvironmentSet path("PATH", nullptr); // set in UTF-16 below
    const auto searchesOn = [&](const std::wstring& entry, const std::string& lookAlike, PlantedNames& planted) {
        planted.AddFile(InWide(lookAlike + "\\" + kMapViewerName));
        ASSERT_TRUE(PlaceMapViewer(lookAlike)) << "error " << ::GetLastError();

        // The test's search path is the folder of its viewer, then the system's.
        const struct
        {
            const char* pszWhat;
            std::wstring path;
            bool bStarts;
        } cases[] = {
            {"the entry before the system's", entry + L";" + systemPath.substr(systemPath.find(L';') + 1), false},
            {"the entry before one that holds the viewer", entry + L";" + systemPath, true},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.pszWhat);
            folder.Forget();
            ASSERT_TRUE(::SetEnvironmentVariableW(L"PATH", c.path.c_str()));
            const std::optional<std::string> status = StatusAfterVmMap({"0x000001A4 - a.exe"});
            ASSERT_TRUE(status);
            EXPECT_EQ(*status, c.bStarts ? "earlier text" : kMapViewerFailed);
            WaitForRecord(folder.Record(), c.bStarts ? kWaitBoundMs : kMustNotHappenMs);
            EXPECT_EQ(RecordedCopy(folder.Record()), c.bStarts ? folder.CopyOnTheSearchPath() : "(not started)");
        }
        folder.Forget();
    };
    ForEachLookAlike(InWide(entries.Path()), L"tools", Planted::Folder, searchesOn);
}

// Dumps are written to the current folder, so a viewer planted there must
// never run with our rights: it is skipped however the search path names
// that folder, while every absolute entry of the path is searched in turn.
TEST(LaunchMapViewer, StartsAViewerFromTheSearchPathButNeverFromTheCurrentFolder)
{
    const ViewerFolder folder(Viewer::InTheCurrentFolder);
    const TempFolder namesake; // holds a folder of the viewer's name
    const TempFolder viewerFolder;
    ASSERT_TRUE(folder.IsReady() && namesake.IsReady() && viewerFolder.IsReady());
    ASSERT_TRUE(::CreateDirectoryA(folder.File("sub").c_str(), nullptr));
    ASSERT_TRUE(PlaceMapViewer(folder.Path() + "\\sub")) << "error " << ::GetLastError();
    ASSERT_TRUE(::CreateDirectoryA(namesake.File(kMapViewerName).c_str(), nullptr));
    ASSERT_TRUE(PlaceMapViewer(viewerFolder.Path())) << "error " << ::GetLastError();

    const std::string systemPath = EnvironmentText("PATH");
    const struct
    {
        const char* pszWhat;
        std::string path;
        bool bStarts;
    } cases[] = {
        {"the system's search path", systemPath, false},
        {"the current folder as '.', an empty entry and a relative one", ".;;sub;" + systemPath, false},
        {"a folder of the viewer's name before the viewer", namesake.Path() + ";" + viewerFolder.Path(), true},
        {"an entry ending in a backslash, after the system's", systemPath + ";" + viewerFolder.Path() + "\\", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        folder.Forget();
        const EnvironmentSet path("PATH", c.path);
        const std::optional<std::string> status = StatusAfterVmMap({"0x000001A4 - a.exe"});
        ASSERT_TRUE(status);
        EXPECT_EQ(*status, c.bStarts ? "earlier text" : kMapViewerFailed);
        const std::optional<std::string> recorded =
            WaitForRecord(folder.Record(), c.bStarts ? kWaitBoundMs : kMustNotHappenMs);
        EXPECT_EQ(recorded.value_or("(not started)"), c.bStarts ? "\"14 VMMap.exe\" 420" : "(not started)");
        // Never the copy in the current folder, nor the one under "sub".
        EXPECT_EQ(RecordedCopy(folder.Record()),
                  c.bStarts ? Lowered(viewerFolder.File(kMapViewerName)) : "(not started)");
    }
}

// The command returns as soon as the viewer is created; a viewer that stays
// open is still running when the next input is taken, and is ended here.
TEST(LaunchMapViewer, ReturnsWhileTheViewerStillRuns)
{
    const ViewerFolder folder(Viewer::OnTheSearchPath);
    ASSERT_TRUE(folder.IsReady());
    const EnvironmentSet stay(kMapViewerStayVariable, "10000");
    std::optional<DWORD> viewerId;
    bool bRunningAfterReturn = false;
    MainDialog dialog;
    DialogSteps steps;
    steps
        .Then([&] {
            SetProcessEntries(dialog, {"0x000001A4 - a.exe"});
            PostClick(dialog.m_hWnd, IDC_VMMAP);
        })
        .Then([&] {
            if (WaitForRecord(folder.Record()))
                viewerId = RecordedViewerId(folder.Record());
            if (!viewerId)
                return;
            const ProcessHandle viewer(::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, *viewerId));
            bRunningAfterReturn = viewer && ::WaitForSingleObject(viewer.get(), 0) == WAIT_TIMEOUT;
            if (bRunningAfterReturn)
                WaitOrEnd(viewer.get(), 0, 0);
        });
    ASSERT_TRUE(RunMainDialog(dialog, steps));
    ASSERT_TRUE(viewerId) << "the viewer recorded nothing";
    EXPECT_TRUE(bRunningAfterReturn) << "the command waited for viewer " << *viewerId;
}
