// "Dump to" in the main dialog: a real target process, a real file in a
// folder of the test's own, the real button.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "DirectRead.h"
#include "GuardPageRanges.h"
#include "LookAlikeNames.h"
#include "MainDialogRun.h"
#include "ProcessUsage.h"
#include "ProgramTexts.h"
#include "ScopedSettings.h"
#include "TargetLayout.h"
#include "TargetProcess.h"
#include "TestFiles.h"
#include "WineOrWindows.h"

#include <cstring>
#include <functional>

namespace
{

using TargetLayout::kImageBase;

// Half a page before the end of the target's pattern block: the read runs
// into memory that is not there.
constexpr char kPastTheBlock[] = "0x5000F800";
// The block ends at 0x50010000. A read of the default 0x1000 bytes from here would end at
// 0x50010800, so only its first half exists.
static_assert(TargetLayout::kPatternBase + TargetLayout::kPatternSize - 0x800 == 0x5000F800);

// Which process the dialog is given: the running target, one that has already ended, or a list
// whose entry is not selected.
enum class Entry { Target, Ended, None };
// What dump.txt must hold afterwards: the target's memory, nothing, or the bytes written before
// the click.
enum class FileAfter { TargetBytes, Empty, Unchanged };
// How someone else holds dump.txt open while the command runs: read and
// written, shared with readers and writers; or only read, shared with all,
// which only a write without sharing is refused by.
enum class Held { No, ReadWrite, ReadShared };

// One click on the dump button: what is put into the dialog beforehand and what must be seen
// afterwards. A null text leaves the dialog's own default in place, so the defaults are tested
// along with the command.
struct DumpCase
{
    const char* pszName;
    Entry entry;
    const char* pszBase;     // null: the dialog's default
    const char* pszSize;     // null: the dialog's default
    const char* pszFileName; // null: the dialog's default
    Held held;               // dump.txt held open by someone else meanwhile
    const char* pszStatus;   // after the click
    FileAfter fileAfter;     // dump.txt after the click
};

// Put into the status line before each click. A case that expects it back shows that the command
// stopped without reporting anything.
constexpr char kEarlierStatus[] = "earlier text";

// Two kinds of failure differ in the file. A size of zero still empties dump.txt although the
// status reports a failed write, while a failure to open the process, read the range or open the
// file leaves the old contents alone.
const DumpCase kDumpCases[] = {
    {"the default texts replace a longer file", Entry::Target, nullptr, nullptr, nullptr, Held::No, kDumpDone,
     FileAfter::TargetBytes},
    {"a block of no bytes", Entry::Target, nullptr, "0x00000000", nullptr, Held::No, kWriteFailed, FileAfter::Empty},
    {"an empty file name", Entry::Target, nullptr, nullptr, "", Held::No, kWriteFailed, FileAfter::Unchanged},
    {"a folder that is not there", Entry::Target, nullptr, nullptr, "missing\\dump.txt", Held::No, kWriteFailed,
     FileAfter::Unchanged},
    {"the file held open by another", Entry::Target, nullptr, nullptr, nullptr, Held::ReadWrite, kWriteFailed,
     FileAfter::Unchanged},
    {"the file held open for reading, shared with all", Entry::Target, nullptr, nullptr, nullptr, Held::ReadShared,
     kWriteFailed, FileAfter::Unchanged},
    {"a base text without 0x", Entry::Target, "400000", nullptr, nullptr, Held::No, kEarlierStatus,
     FileAfter::Unchanged},
    {"a size text without digits", Entry::Target, nullptr, "0x", nullptr, Held::No, kEarlierStatus,
     FileAfter::Unchanged},
    {"no entry selected", Entry::None, nullptr, nullptr, nullptr, Held::No, kEarlierStatus, FileAfter::Unchanged},
    {"a process that has ended", Entry::Ended, nullptr, nullptr, nullptr, Held::No, kCannotOpen, FileAfter::Unchanged},
    {"a range that cannot be read", Entry::Target, kPastTheBlock, nullptr, nullptr, Held::No, kReadFailedHead,
     FileAfter::Unchanged},
};

// One press of "Dump to" in `dialog`, run as the program's main window, once
// `setUp` has filled its fields: the status line afterwards in `status`.
// False when the steps did not all run.
bool PressDumpTo(MainDialog& dialog, std::string& status, const std::function<void()>& setUp)
{
    DialogSteps steps;
    steps
        .Then([&] {
            setUp();
            PostClick(dialog.m_hWnd, IDC_DUMP);
        })
        .Then([&] { status = StatusText(dialog); });
    return RunMainDialog(dialog, steps);
}

} // namespace

TEST(DumpToFile, WritesTheRangeOrLeavesTheFileAsTheCaseRequires)
{
    const CommandProcesses processes;
    ASSERT_EQ(processes.Failure(), "");
    const auto& [target, ended] = processes;
    const Bytes expected = ReadDirectly(target.Id(), kImageBase, 0x1000).m_bytes;
    ASSERT_EQ(expected.size(), 0x1000u);

    for (size_t c = 0; c < std::size(kDumpCases); ++c)
    {
        const DumpCase& testCase = kDumpCases[c];
        SCOPED_TRACE(testing::Message() << "case " << c << ": " << testCase.pszName);
        const TempFolder folder;
        ASSERT_TRUE(folder.IsReady());
        const CurrentFolderSet current(folder.Path());
        const std::string path = folder.File("dump.txt");
        const Bytes before(10000, 'X');
        ASSERT_TRUE(WriteWholeFile(path, before));

        FileHandle held;
        if (testCase.held == Held::ReadWrite)
            held.reset(::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (testCase.held == Held::ReadShared)
            held.reset(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (testCase.held != Held::No)
        {
            ASSERT_TRUE(held) << "error " << ::GetLastError();
        }

        MainDialog dialog;
        std::string status;
        const bool bFinished = PressDumpTo(dialog, status, [&] {
            if (testCase.entry == Entry::None)
                SetProcessEntries(dialog, {target.EntryText()}, -1);
            else
                SetProcessEntries(dialog, {testCase.entry == Entry::Target ? target.EntryText() : ended.text});
            if (testCase.pszBase)
                dialog.SetDlgItemText(IDC_BASE, testCase.pszBase);
            if (testCase.pszSize)
                dialog.SetDlgItemText(IDC_SIZE, testCase.pszSize);
            if (testCase.pszFileName)
                dialog.SetDlgItemText(IDC_FILENAME, testCase.pszFileName);
            dialog.SetDlgItemText(IDC_STATUS, kEarlierStatus);
        });
        held.reset();
        ASSERT_TRUE(bFinished);
        EXPECT_EQ(status.substr(0, std::strlen(testCase.pszStatus)), testCase.pszStatus) << "status " << status;
        const std::optional<Bytes> after = ReadWholeFile(path);
        ASSERT_TRUE(after) << "dump.txt is gone";
        const Bytes wanted = testCase.fileAfter == FileAfter::TargetBytes ? expected
                             : testCase.fileAfter == FileAfter::Empty     ? Bytes()
                                                                          : before;
        EXPECT_TRUE(*after == wanted) << "dump.txt holds " << after->size() << " bytes, expected " << wanted.size();
        EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"dump.txt"}) << "another file appeared";
    }
}

// Over the target's guard page (GuardPageRanges.h): the read's status, no
// file, and the page still guarded, which under Wine only the status and the
// missing file can show, on Windows only the guard.
TEST(DumpToFile, RefusesARangeWithAGuardPageWritingNoFileAndLeavingThePageGuarded)
{
    const std::string refused = GuardPageRefusedStatus();
    const auto dumpOver = [&](const TargetProcess& target, const TargetLayout::Range& range) {
        const TempFolder folder;
        ASSERT_TRUE(folder.IsReady());
        const std::string path = folder.File("dump.bin");

        MainDialog dialog;
        std::string status;
        ASSERT_TRUE(PressDumpTo(dialog, status, [&] {
            SetProcessEntries(dialog, {target.EntryText()});
            dialog.SetDlgItemText(IDC_BASE, HexText(range.nBase).c_str());
            dialog.SetDlgItemText(IDC_SIZE, HexText(range.nSize).c_str());
            dialog.SetDlgItemText(IDC_FILENAME, path.c_str());
        }));
        if (range.bHoldsGuardPage)
        {
            EXPECT_EQ(status, refused);
            EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{}) << "a file was written";
            return;
        }
        EXPECT_EQ(status, kDumpDone);
        const std::optional<Bytes> written = ReadWholeFile(path);
        ASSERT_TRUE(written) << "no dump.bin";
        EXPECT_TRUE(*written == TargetLayout::PatternOver(range.nBase, range.nSize)) << written->size() << " bytes";
    };
    PressOverEachGuardPageRange(dumpOver);
}

// A typed name with a character the code page lacks has no ANSI form: its
// look-alike (best fit's "kavedump.txt" for "kavędump.txt" on 1252, the file
// "dump.txt" in the folder "kav" for "kav＼dump.txt") is another file, which
// the write must leave as it was, bytes and time, and report as failed; no
// file of the typed name appears either. A name with a character the code
// page has is written as typed.
TEST(DumpToFile, NeverWritesTheLookAlikeOfANameItCannotSpell)
{
    TargetProcess target;
    ASSERT_TRUE(target.IsReady()) << target.Failure();
    const Bytes expected = ReadDirectly(target.Id(), kImageBase, 0x1000).m_bytes;
    ASSERT_EQ(expected.size(), 0x1000u);
    const TempFolder folder;
    ASSERT_TRUE(folder.IsReady());
    const Bytes before(100, 'X');
    const FILETIME longAgo{0x12345678, 0x01C00000}; // in 2001

    const auto dump = [&](const std::wstring& name) {
        MainDialog dialog;
        std::string status;
        const bool bFinished = PressDumpTo(dialog, status, [&] {
            SetProcessEntries(dialog, {target.EntryText()});
            ::SetDlgItemTextW(dialog.m_hWnd, IDC_FILENAME, name.c_str());
        });
        return bFinished ? status : "(the steps did not run)";
    };

    const auto leavesTheLookAlike = [&](const std::wstring& name, const std::string& lookAlike, PlantedNames&) {
        ASSERT_TRUE(WriteWholeFile(lookAlike, before));
        {
            const FileHandle file(::CreateFileA(lookAlike.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_TRUE(file && ::SetFileTime(file.get(), nullptr, nullptr, &longAgo)) << "error " << ::GetLastError();
        }

        EXPECT_EQ(dump(name), kWriteFailed);
        const std::optional<Bytes> after = ReadWholeFile(lookAlike);
        ASSERT_TRUE(after) << "the look-alike is gone";
        EXPECT_TRUE(*after == before) << "the look-alike holds " << after->size() << " bytes";
        WIN32_FILE_ATTRIBUTE_DATA data{};
        ASSERT_TRUE(::GetFileAttributesExA(lookAlike.c_str(), GetFileExInfoStandard, &data));
        EXPECT_EQ(::CompareFileTime(&data.ftLastWriteTime, &longAgo), 0) << "the look-alike was written";
        EXPECT_EQ(::GetFileAttributesW(name.c_str()), INVALID_FILE_ATTRIBUTES) << "a file of the typed name appeared";
    };
    ForEachLookAlike(InWide(folder.Path()), L"dump.txt", Planted::File, leavesTheLookAlike);

    const auto writesTheName = [&](const std::wstring& name, const std::string& spelt, PlantedNames&) {
        EXPECT_EQ(dump(name), kDumpDone);
        const std::optional<Bytes> written = ReadWholeFile(spelt);
        ASSERT_TRUE(written) << "nothing written";
        EXPECT_TRUE(*written == expected) << written->size() << " bytes";
    };
    ForEachExactName(InWide(folder.Path()), L"dump.txt", Planted::File, writesTheName);
}

// Runs 40 dumps in one dialog, alternating success and failure, and compares the handle count
// before and after. A handle lost on only one of the two paths would show as 20 extra.
TEST(DumpToFile, KeepsNoHandleAfterManyDumps)
{
    TargetProcess target;
    ASSERT_TRUE(target.IsReady()) << target.Failure();
    const TempFolder folder;
    ASSERT_TRUE(folder.IsReady());
    const std::string good = folder.File("dump.txt");
    const std::string missing = folder.File("missing\\dump.txt");

    MainDialog dialog;
    unsigned before = 0, after = 0;
    std::vector<std::string> failures;
    // Once before counting, for whatever the system keeps after a first
    // click and a first dump.
    DialogSteps steps;
    steps
        .Then([&] {
            SetProcessEntries(dialog, {target.EntryText()});
            dialog.SetDlgItemText(IDC_FILENAME, good.c_str());
            PostClick(dialog.m_hWnd, IDC_DUMP);
        })
        .Then([&] { before = CountOpenHandles(); });
    for (int i = 0; i < 40; ++i)
    {
        // Even numbers write the good file, odd ones aim at a folder that does not exist.
        const std::string& name = i % 2 ? missing : good;
        const char* pszStatus = i % 2 ? kWriteFailed : kDumpDone;
        // The steps run only later, inside RunMainDialog, when the loop is over. They therefore
        // take the name, the number and the expected status by value; references to them would
        // dangle.
        steps
            .Then([&dialog, name] {
                dialog.SetDlgItemText(IDC_FILENAME, name.c_str());
                PostClick(dialog.m_hWnd, IDC_DUMP);
            })
            .Then([&, i, pszStatus] {
                if (StatusText(dialog) != pszStatus)
                    failures.push_back("dump " + std::to_string(i) + ": " + StatusText(dialog));
            });
    }
    // Counted while the dialog is still open, as the first count was, so the dialog's own handles
    // cancel out.
    steps.Then([&] { after = CountOpenHandles(); });
    ASSERT_TRUE(RunMainDialog(dialog, steps));
    // GoogleTest evaluates the streamed part only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(failures.empty()) << failures.size() << " wrong, first " << failures.front();
    EXPECT_EQ(after, before);
}

// The block goes back after a write that failed as after one that succeeded:
// a block kept shows as 16 MiB more committed memory for every dump.
TEST(DumpToFile, ReleasesTheBlockAfterAFailedWrite)
{
    constexpr uint32_t kBlock = 16u << 20;
    TargetProcess target(kBlock);
    ASSERT_TRUE(target.IsReady()) << target.Failure();
    const TempFolder folder;
    ASSERT_TRUE(folder.IsReady());

    MainDialog dialog;
    uint64_t cbBefore = 0, cbAfter = 0;
    std::vector<std::string> failures;
    DialogSteps steps;
    // The first dump comes before the measurement, so that one-time allocations are not counted.
    // Its folder does not exist, so the block is read but cannot be written.
    steps.Then([&] {
        SelectLargeBlock(dialog, target);
        dialog.SetDlgItemText(IDC_FILENAME, folder.File("missing\\dump.bin").c_str());
        PostClick(dialog.m_hWnd, IDC_DUMP);
    });
    steps.Then([&] { cbBefore = CommittedPrivateBytes(); });
    // The dialog keeps its texts, so every click repeats the same failing dump. Eight kept blocks
    // would add 128 MiB, but the limit below is a single block, so losing just one is enough to
    // fail.
    for (int i = 0; i < 8; ++i)
    {
        steps.Then([&] { PostClick(dialog.m_hWnd, IDC_DUMP); }).Then([&, i] {
            if (StatusText(dialog) != kWriteFailed)
                failures.push_back("dump " + std::to_string(i) + ": " + StatusText(dialog));
        });
    }
    // The difference is compared as a signed number: if memory shrank in between, an unsigned one
    // would wrap to a huge value and fail.
    steps.Then([&] { cbAfter = CommittedPrivateBytes(); });
    ASSERT_TRUE(RunMainDialog(dialog, steps));
    EXPECT_TRUE(failures.empty()) << failures.size() << " wrong, first " << failures.front();
    // The dialog's own texts may grow the heap a little; one block kept is 16 MiB.
    EXPECT_LT(static_cast<int64_t>(cbAfter - cbBefore), int64_t{kBlock}) << "committed before: " << cbBefore;
}

// The disk runs out under the view while the block is copied into it. Run by
// small-disk-test.sh, which mounts a tmpfs of 1 MiB and names its folder in
// KAV_SMALL_DISK.
TEST(DumpToFileOnAFullDisk, ReportsTheFailedWriteAndDumpsAgainOnceThereIsRoom)
{
    const std::string disk = SmallDiskFolder();
    if (disk.empty())
        GTEST_SKIP() << kNoSmallDisk;
    // 4 MiB cannot fit on a disk of 1 MiB, while the second dump of 0x10000 bytes, 64 KiB, does.
    constexpr uint32_t kLarge = 4u << 20;
    TargetProcess target(kLarge);
    ASSERT_TRUE(target.IsReady()) << target.Failure();
    const std::string path = disk + "\\dump.bin";

    MainDialog dialog;
    std::string fullStatus, roomStatus;
    bool bDeleted = false;
    DialogSteps steps;
    steps
        .Then([&] {
            SelectLargeBlock(dialog, target);
            dialog.SetDlgItemText(IDC_FILENAME, path.c_str());
            PostClick(dialog.m_hWnd, IDC_DUMP);
        })
        .Then([&] {
            fullStatus = StatusText(dialog);
            // Deleting serves two purposes: it frees the room the second dump needs, and it
            // succeeds only if the failed dump left no open handle or mapping that blocks it.
            bDeleted = ::DeleteFileA(path.c_str()) != FALSE;
            // Base and file name stay as they were, so the second dump writes the first 64 KiB of
            // the same block to the same path.
            dialog.SetDlgItemText(IDC_SIZE, "0x00010000");
            PostClick(dialog.m_hWnd, IDC_DUMP);
        })
        .Then([&] { roomStatus = StatusText(dialog); });
    ASSERT_TRUE(RunMainDialog(dialog, steps));
    EXPECT_EQ(fullStatus, kWriteFailed);
    EXPECT_TRUE(bDeleted) << "the file that could not be written stays in use";
    EXPECT_EQ(roomStatus, kDumpDone);
    const std::optional<Bytes> written = ReadWholeFile(path);
    ASSERT_TRUE(written);
    // The target is still running here, so its memory can be read again for the comparison.
    EXPECT_TRUE(*written == ReadDirectly(target.Id(), target.LargeBase(), 0x10000).m_bytes)
        << written->size() << " bytes";
}
