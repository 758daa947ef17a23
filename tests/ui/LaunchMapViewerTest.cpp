// "VmMap" in the main dialog: a stand-in viewer that records its command
// line, found where the system looks for it, or nowhere.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CommandsFixture.h"
#include "EndedProcess.h"
#include "MapViewerRecord.h"
#include "ProcessUsage.h"
#include "TargetProcess.h"
#include "TestFiles.h"

namespace {

// A folder with a copy of the viewer, made the current folder, and the
// record's place announced to the viewers it starts.
class ViewerFolder
{
public:
    explicit ViewerFolder(bool bWithViewer)
    {
        if (bWithViewer)
            m_bReady = PlaceMapViewer(m_folder.Path());
        else
            m_bReady = m_folder.IsReady();
        ::SetEnvironmentVariableA(kMapViewerRecordVariable, Record().c_str());
    }
    ~ViewerFolder() { ::SetEnvironmentVariableA(kMapViewerRecordVariable, nullptr); }
    bool IsReady() const { return m_bReady; }
    std::string Record() const { return m_folder.File("record.txt"); }
    void Forget() const { ::DeleteFileA(Record().c_str()); }

private:
    TempFolder m_folder;
    // Left before the folder goes.
    const CurrentFolder m_current{m_folder.Path()};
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

TEST(LaunchMapViewer, StartsTheViewerWithTheSelectedIdInDecimalAndKeepsNothing)
{
    TargetProcess target;
    ASSERT_TRUE(target.IsReady()) << target.Failure();
    const EndedEntry ended = EndedProcessEntry();
    ASSERT_NE(ended.dwId, 0u) << ended.failure;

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

    const ViewerFolder folder(true);
    ASSERT_TRUE(folder.IsReady()) << "cannot copy " << MapViewerStandInPath() << ", error " << ::GetLastError();
    MainDialog dialog;
    std::vector<std::optional<std::string>> recorded;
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
            WaitForRecord(folder.Record(), 10000);
            folder.Forget();
            before = CountOpenHandles();
        });
    for (const Case& testCase : cases)
    {
        steps
            .Then([&] {
                SetProcessEntries(dialog, {"0x00000001 - other.exe", testCase.entry}, 1);
                dialog.SetDlgItemText(IDC_STATUS, "Dump complite...");
                PostClick(dialog.m_hWnd, IDC_VMMAP);
            })
            .Then([&] {
                recorded.push_back(WaitForRecord(folder.Record(), 10000));
                statuses.push_back(StatusText(dialog));
                folder.Forget();
            });
    }
    steps.Then([&] { after = CountOpenHandles(); });
    ASSERT_TRUE(RunMainDialog(dialog, steps));

    ASSERT_EQ(recorded.size(), std::size(cases));
    for (size_t c = 0; c < std::size(cases); ++c)
    {
        EXPECT_EQ(recorded[c].value_or("(not started)"), cases[c].commandLine) << "case " << c;
        EXPECT_EQ(statuses[c], "Dump complite...") << "case " << c;
    }
    EXPECT_EQ(after, before) << "handles kept after starting the viewer";
}

TEST(LaunchMapViewer, WithoutTheViewerAnywhereReportsThatItFailed)
{
    const ViewerFolder folder(false);
    ASSERT_TRUE(folder.IsReady());
    const std::optional<std::string> status = StatusAfterVmMap({"0x000001A4 - a.exe"});
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, "Failed to execute VMMAP");
}

TEST(LaunchMapViewer, WithoutAnIdentifierStartsNothingAndSaysNothing)
{
    struct Case
    {
        const char* pszEntry;
        int nSelect;
    };
    const Case cases[] = {
        {"0x000001A4 - a.exe", -1},  // no entry selected
        {"", 0},                     // an empty entry
        {"explorer.exe", 0},         // no identifier at its head
    };
    const ViewerFolder folder(true);
    ASSERT_TRUE(folder.IsReady());
    for (size_t c = 0; c < std::size(cases); ++c)
    {
        const std::optional<std::string> status = StatusAfterVmMap({cases[c].pszEntry}, cases[c].nSelect);
        ASSERT_TRUE(status) << "case " << c;
        EXPECT_EQ(*status, "earlier text") << "case " << c;
        // Long enough for a started viewer to have written.
        const std::optional<std::string> recorded = WaitForRecord(folder.Record(), 2000);
        EXPECT_FALSE(recorded) << "case " << c << ": started with " << *recorded;
    }
}

// The first place the system looks is the folder of the program itself. A
// copy of this test exe, with the viewer beside it, run from a folder
// without one, must find it there.
TEST(LaunchMapViewer, FindsTheViewerBesideTheProgram)
{
    const TempFolder programFolder;
    const TempFolder currentFolder;
    ASSERT_TRUE(programFolder.IsReady() && currentFolder.IsReady());
    char szSelf[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szSelf, MAX_PATH);
    const std::string copy = programFolder.File("program.exe");
    ASSERT_TRUE(::CopyFileA(szSelf, copy.c_str(), FALSE)) << "error " << ::GetLastError();
    ASSERT_TRUE(PlaceMapViewer(programFolder.Path())) << "error " << ::GetLastError();
    const std::string record = currentFolder.File("record.txt");

    std::string commandLine = "\"" + copy + "\" --gtest_filter=LaunchMapViewerInACopy.*";
    ::SetEnvironmentVariableA(kMapViewerRecordVariable, record.c_str());
    ::SetEnvironmentVariableA("KAV_IN_A_COPY", "1");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    const BOOL bStarted = ::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                           currentFolder.Path().c_str(), &startup, &started);
    ::SetEnvironmentVariableA("KAV_IN_A_COPY", nullptr);
    ::SetEnvironmentVariableA(kMapViewerRecordVariable, nullptr);
    ASSERT_TRUE(bStarted) << "error " << ::GetLastError();
    const ProcessHandle process(started.hProcess);
    const ThreadHandle thread(started.hThread);
    if (::WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0)
        ::TerminateProcess(process.get(), 99);
    DWORD dwExit = 0;
    ::GetExitCodeProcess(process.get(), &dwExit);
    EXPECT_EQ(dwExit, 0u) << "the copy's own test failed (99: it did not end in time)";
    EXPECT_EQ(WaitForRecord(record, 5000).value_or("(not started)"), "\"14 VMMap.exe\" 420");
}

// Runs only inside the copy that the test above starts.
TEST(LaunchMapViewerInACopy, StartsTheViewerBesideItself)
{
    if (std::getenv("KAV_IN_A_COPY") == nullptr)
        GTEST_SKIP() << "runs in the copy that LaunchMapViewer.FindsTheViewerBesideTheProgram starts";
    const std::optional<std::string> status = StatusAfterVmMap({"0x000001A4 - a.exe"});
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, "earlier text");
}
