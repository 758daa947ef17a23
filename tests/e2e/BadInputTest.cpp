// Everything a user can get wrong, on the built Kavoster.exe: each field with
// texts it must refuse or take in part, each command with no selection, a
// process that has ended, memory that cannot be read, a size no buffer can
// hold, file names that cannot be written. Each case ends with its exact
// status text or none at all, and never with a crash, a hang or a lost file.
#include <gtest/gtest.h>

#include "DirectRead.h"
#include "KavosterProcess.h"
#include "MapViewerRecord.h"
#include "ProgramTexts.h"
#include "ShownHexPage.h"
#include "TargetLayout.h"
#include "TargetProcess.h"
#include "TestFiles.h"
#include "UserInput.h"
#include "Waits.h"
#include "ui/resource.h"

#include <cstdio>
#include <memory>

namespace
{

using namespace TargetLayout;

enum class Command { Dump, HexView, VmMap };
enum class Pick { Target, None, Ended };

// What the status line must read afterwards.
enum class Status {
    Unchanged,        // the text from before the command
    Exact,            // the case's own text
    AsTheSystemReads, // "Dump complite..." or the read's error text, as the test's own read of the range goes;
                      // a dump then holds exactly what that read gave
    ReadFailed,       // the test's own read fails too, and the status carries its error text
};

// How the file name field is filled.
enum class Name {
    InCaseFolder,  // the case folder's "case.bin", full path
    Held,          // the same, held open without sharing by the test meanwhile
    ReadOnly,      // the same, with the read-only attribute
    EmptyName,     // the empty text
    MissingFolder, // a file in a folder that does not exist
    Folder,        // the name of an existing folder
    BadCharacters, // characters no file name may hold
    Unwritable,    // a new file in a folder where nobody may create one
};

// What is left of the file that each case starts with (where its name can
// hold one), unless the case dumps into it.
enum class File { Untouched, LeftEmpty };

struct BadInput
{
    const char* pszWhat;
    Command command;
    Pick pick;
    const char* pszBase;
    const char* pszSize;
    Status status;
    const char* pszStatus = nullptr; // for Status::Exact
    Name name = Name::InCaseFolder;
    File file = File::Untouched;
    bool bViewOpens = false;      // HexView: the window opens on the capture
    bool bMapViewerThere = false; // VmMap: the stand-in is where Kavoster looks
};

constexpr char kBase[] = "0x50000000";
constexpr char kSize[] = "0x00001000";
constexpr char kPastTheBlock[] = "0x5000F800";
constexpr char kBeyondTheBlock[] = "0x50010000";
static_assert(kPatternBase == 0x50000000 && kPatternBase + kPatternSize - 0x800 == 0x5000F800 &&
              kPatternBase + kPatternSize == 0x50010000);

namespace cases
{
using enum Command;
using enum Pick;
using enum Status;
using enum Name;
using enum File;

const BadInput kBadInputs[] = {
    // The base address field.
    {"empty base", Dump, Target, "", kSize, Unchanged},
    {"base 0x alone", Dump, Target, "0x", kSize, Unchanged},
    {"base without 0x", Dump, Target, "50000000", kSize, Unchanged},
    {"base with a capital X", Dump, Target, "0X50000000", kSize, Unchanged},
    {"base after a blank", Dump, Target, " 0x50000000", kSize, Unchanged},
    {"base not hexadecimal", Dump, Target, "0xg1", kSize, Unchanged},
    {"base with blanks after 0x", Dump, Target, "0x  50000000", kSize, AsTheSystemReads},
    {"base with a plus sign", Dump, Target, "0x+5000000", kSize, AsTheSystemReads},
    {"base with a minus sign", Dump, Target, "0x-1", kSize, ReadFailed},
    {"largest base", Dump, Target, "0xFFFFFFFF", kSize, ReadFailed},
    // The size field.
    {"empty size", Dump, Target, kBase, "", Unchanged},
    {"size 0x alone", Dump, Target, kBase, "0x", Unchanged},
    {"size with a sign before 0x", Dump, Target, kBase, "-0x1000", Unchanged},
    {"size not hexadecimal", Dump, Target, kBase, "0xZZ", Unchanged},
    {"size with a blank after 0x", Dump, Target, kBase, "0x 1000", AsTheSystemReads},
    {"size minus one", Dump, Target, kBase, "0x-1", Exact, kOutOfMemory},
    {"largest size", Dump, Target, kBase, "0xFFFFFFFF", Exact, kOutOfMemory},
    {"size zero", Dump, Target, kBase, "0x0", Exact, kWriteFailed, InCaseFolder, LeftEmpty},
    // The range and the process.
    {"range partly unreadable", Dump, Target, kPastTheBlock, kSize, ReadFailed},
    {"range wholly unreadable", Dump, Target, kBeyondTheBlock, kSize, ReadFailed},
    {"dump with no selection", Dump, None, kBase, kSize, Unchanged},
    {"dump of an ended process", Dump, Ended, kBase, kSize, Exact, kCannotOpen},
    // The file name field.
    {"empty file name", Dump, Target, kBase, kSize, Exact, kWriteFailed, EmptyName},
    {"file in a missing folder", Dump, Target, kBase, kSize, Exact, kWriteFailed, MissingFolder},
    {"file name of a folder", Dump, Target, kBase, kSize, Exact, kWriteFailed, Folder},
    {"file name with bad characters", Dump, Target, kBase, kSize, Exact, kWriteFailed, BadCharacters},
    {"file held open", Dump, Target, kBase, kSize, Exact, kWriteFailed, Held},
    {"file where nothing may be made", Dump, Target, kBase, kSize, Exact, kWriteFailed, Unwritable},
    {"read-only file", Dump, Target, kBase, kSize, Exact, kWriteFailed, ReadOnly},
    // The hex view.
    {"hex view, base refused", HexView, Target, "0X50000000", kSize, Unchanged},
    {"hex view, size refused", HexView, Target, kBase, "1000", Unchanged},
    {"hex view with no selection", HexView, None, kBase, kSize, Unchanged},
    {"hex view of an ended process", HexView, Ended, kBase, kSize, Exact, kCannotOpen},
    {"hex view, range partly unreadable", HexView, Target, kPastTheBlock, kSize, ReadFailed},
    {"hex view, largest size", HexView, Target, kBase, "0xFFFFFFFF", Exact, kOutOfMemory},
    {"hex view, size zero", HexView, Target, kBase, "0x0", Exact, kDumpDone, InCaseFolder, Untouched, true},
    // The map viewer; where it must start nothing it is not there, so that a
    // start shows as "Failed to execute VMMAP".
    {"map viewer with no selection", VmMap, None, kBase, kSize, Unchanged},
    {"map viewer for an ended process", VmMap, Ended, kBase, kSize, Unchanged, nullptr, InCaseFolder, Untouched, false,
     true},
    {"map viewer not found", VmMap, Target, kBase, kSize, Exact, kMapViewerFailed},
};

} // namespace cases

using cases::kBadInputs;

// The reading the fields are given: "0x%08X". The test's own, to know
// which range a case names.
bool ScanHex(const char* pszText, uint32_t& value)
{
    unsigned int scanned = 0;
    if (std::sscanf(pszText, "0x%08X", &scanned) != 1)
        return false;
    value = scanned;
    return true;
}

// Kavoster with two targets listed: one that stays, and one that ends once
// Kavoster has listed it, so that its entry names a process that is gone.
class BadInputSession
{
public:
    explicit BadInputSession(const std::string& folder, const std::string& record)
        : m_pEnding(std::make_unique<TargetProcess>()),
          m_kavoster({.currentFolder = folder, .mapViewerRecord = record, .mapViewerFolder = folder})
    {
        if (!m_target.IsReady() || !m_pEnding->IsReady())
        {
            m_strFailure = "target: " + m_target.Failure() + m_pEnding->Failure();
            return;
        }
        if (!m_kavoster.IsReady())
        {
            m_strFailure = m_kavoster.Failure();
            return;
        }
        m_strEndedEntry = m_pEnding->EntryText();
        m_dwEndedId = m_pEnding->Id();
        m_pEnding.reset();
        // Wine keeps an ended process openable for a short while.
        if (!WaitFor([&] { return !ProcessHandle(OpenProcess(PROCESS_VM_READ, FALSE, m_dwEndedId)); }))
            m_strFailure = "the ended target " + std::to_string(m_dwEndedId) + " can still be opened";
    }

    bool IsReady() const { return m_strFailure.empty(); }
    const std::string& Failure() const { return m_strFailure; }

    TargetProcess m_target;
    std::unique_ptr<TargetProcess> m_pEnding;
    KavosterProcess m_kavoster;
    std::string m_strEndedEntry;
    DWORD m_dwEndedId = 0;
    std::string m_strFailure;
};

// The page of a captured block: a block of no bytes still has a buffer.
std::string PageOf(const DirectRead& direct, uint32_t size, uint32_t offset)
{
    static const uint8_t kNoBytes = 0;
    const uint8_t* pData = direct.m_bytes.empty() ? &kNoBytes : direct.m_bytes.data();
    return ShownHexPage(pData, size, offset).value_or("<no page>");
}

// What is in Kavoster's current folder besides the map viewer and its record.
std::vector<std::string> OtherEntries(const std::string& folder)
{
    std::vector<std::string> entries;
    for (const std::string& name : FolderEntries(folder))
    {
        if (name != kMapViewerName && name.rfind("vmmap-record.txt", 0) != 0)
            entries.push_back(name);
    }
    return entries;
}

std::string CaseFileName(const TempFolder& caseFolder, Name name)
{
    switch (name)
    {
    case Name::EmptyName: return "";
    case Name::MissingFolder: return caseFolder.File("missing\\case.bin");
    case Name::Folder: return caseFolder.Path();
    case Name::BadCharacters: return caseFolder.File("ca<s>e|.bin");
    // Under Wine, Linux's /proc: not even root may make a file there. On
    // Windows, a folder that does not exist.
    case Name::Unwritable: return "Z:\\proc\\kavoster-case.bin";
    default: return caseFolder.File("case.bin");
    }
}

TEST(BadInput, EachCaseGivesItsStatusOrNoneAndNeverLosesAFile)
{
    const TempFolder folder;
    ASSERT_TRUE(folder.IsReady());
    const std::string record = folder.File("vmmap-record.txt");
    BadInputSession session(folder.Path(), record);
    ASSERT_TRUE(session.IsReady()) << session.Failure();
    KavosterProcess& kavoster = session.m_kavoster;

    for (size_t i = 0; i < std::size(kBadInputs); ++i)
    {
        const BadInput& input = kBadInputs[i];
        const std::string where = "case " + std::to_string(i) + " (" + input.pszWhat + ")";
        SCOPED_TRACE(where);
        ASSERT_TRUE(kavoster.IsRunning()) << "Kavoster has ended before this case";
        const TempFolder caseFolder(folder.Path());
        ASSERT_TRUE(caseFolder.IsReady());

        // The file as it was before, where the case's name can hold one.
        const std::string fileName = CaseFileName(caseFolder, input.name);
        const std::string caseFile = caseFolder.File("case.bin");
        const Bytes before = PatternBytes(0x3000, static_cast<unsigned>(i));
        const bool bFileBefore = input.name != Name::MissingFolder && input.name != Name::Folder &&
                                 input.name != Name::BadCharacters && input.name != Name::Unwritable;
        if (bFileBefore)
        {
            ASSERT_TRUE(WriteWholeFile(caseFile, before));
        }
        if (input.name == Name::ReadOnly)
        {
            ASSERT_TRUE(SetFileAttributesA(caseFile.c_str(), FILE_ATTRIBUTE_READONLY));
            // Wine keeps the attribute in the Unix file mode, which root may
            // write through: then the case shows nothing.
            if (FileHandle(CreateFileA(caseFile.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)))
            {
                std::printf("%s: skipped, this user may write read-only files\n", where.c_str());
                SetFileAttributesA(caseFile.c_str(), FILE_ATTRIBUTE_NORMAL);
                continue;
            }
        }
        FileHandle held;
        if (input.name == Name::Held)
            held.reset(CreateFileA(caseFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        const std::vector<std::string> entriesBefore = OtherEntries(folder.Path());
        DeleteFileA(record.c_str());
        if (input.bMapViewerThere)
        {
            ASSERT_TRUE(PlaceMapViewer(folder.Path()));
        }
        else
        {
            DeleteFileA(folder.File(kMapViewerName).c_str());
        }

        switch (input.pick)
        {
        case Pick::Target: ASSERT_TRUE(kavoster.SelectEntry(session.m_target.EntryText())); break;
        case Pick::Ended: ASSERT_TRUE(kavoster.SelectEntry(session.m_strEndedEntry)); break;
        case Pick::None: kavoster.ClearSelection(); break;
        }
        kavoster.SetText(IDC_BASE, input.pszBase);
        kavoster.SetText(IDC_SIZE, input.pszSize);
        kavoster.SetText(IDC_FILENAME, fileName);
        const std::string earlier = "the status before " + where;
        kavoster.SetText(IDC_STATUS, earlier);

        const int button = input.command == Command::Dump      ? IDC_DUMP
                           : input.command == Command::HexView ? IDC_HEXVIEW
                                                               : IDC_VMMAP;
        uint32_t base = 0;
        uint32_t size = 0;
        const bool bParses = ScanHex(input.pszBase, base) && ScanHex(input.pszSize, size);
        if (input.bViewOpens)
        {
            kavoster.PostClick(button);
            const HWND hView = kavoster.WaitForOwnedDialog(IDC_HEXTEXT);
            ASSERT_NE(hView, nullptr) << "no hex view; status: " << kavoster.Text(IDC_STATUS);
            const DirectRead direct = ReadDirectly(session.m_target.Id(), base, size);
            EXPECT_EQ(ItemText(hView, IDC_HEXTEXT), PageOf(direct, size, 0));
            TurnWheel(hView, -120);
            ClickSpinArrow(GetDlgItem(hView, IDC_SPIN), SpinArrow::Lower);
            EXPECT_EQ(ItemText(hView, IDC_HEXTEXT), PageOf(direct, size, 0)) << "after paging";
            PostKey(hView, VK_ESCAPE);
            ASSERT_TRUE(kavoster.WaitUntilClosed(hView));
        }
        else if (!kavoster.Click(button))
        {
            // A window opened where none may: close it so the table goes on.
            ADD_FAILURE() << "the command did not return within " << kWaitBoundMs << " ms";
            if (const HWND hOpened = kavoster.WaitForOwnedDialog())
                PostKey(hOpened, VK_ESCAPE);
        }
        held.reset();
        if (input.name == Name::ReadOnly)
            SetFileAttributesA(caseFile.c_str(), FILE_ATTRIBUTE_NORMAL);

        ASSERT_TRUE(kavoster.IsRunning()) << "Kavoster has ended";
        const std::string status = kavoster.Text(IDC_STATUS);
        const DirectRead direct = bParses ? ReadDirectly(session.m_target.Id(), base, size) : DirectRead();
        switch (input.status)
        {
        case Status::Unchanged: EXPECT_EQ(status, earlier); break;
        case Status::Exact: EXPECT_EQ(status, input.pszStatus); break;
        case Status::ReadFailed:
            EXPECT_FALSE(direct.m_bOk) << "the test's own read succeeds";
            EXPECT_EQ(status, ReadErrorStatus(direct.m_dwError));
            break;
        case Status::AsTheSystemReads: EXPECT_EQ(status, DumpStatusOf(direct)); break;
        }

        const std::optional<Bytes> after = ReadWholeFile(caseFile);
        if (input.command == Command::Dump && input.status == Status::AsTheSystemReads && direct.m_bOk)
        {
            EXPECT_TRUE(after.has_value() && *after == direct.m_bytes)
                << "the file holds " << (after ? after->size() : 0) << " bytes";
        }
        else if (input.file == File::LeftEmpty)
        {
            EXPECT_TRUE(after.has_value() && after->empty());
        }
        else if (bFileBefore)
        {
            EXPECT_TRUE(after.has_value() && *after == before) << "the file was touched";
        }
        else
        {
            EXPECT_FALSE(after.has_value()) << "a file was made";
        }
        EXPECT_EQ(FolderEntries(caseFolder.Path()), std::vector<std::string>(bFileBefore ? 1 : 0, "case.bin"));
        EXPECT_EQ(OtherEntries(folder.Path()), entriesBefore) << "something was made in Kavoster's current folder";

        if (input.command == Command::VmMap)
        {
            const std::optional<std::string> recorded = input.bMapViewerThere ? WaitForRecord(record) : std::nullopt;
            if (input.bMapViewerThere)
            {
                EXPECT_EQ(recorded.value_or("<nothing recorded>"),
                          "\"14 VMMap.exe\" " + std::to_string(session.m_dwEndedId));
            }
            kavoster.EndChildren();
        }
        DeleteFileA(record.c_str());
    }
    DeleteFileA(folder.File(kMapViewerName).c_str());
}

// How text gets into a field: typed key by key, or pasted over it.
enum class Entering { Typed, Pasted };

struct FieldLimit
{
    int nField;
    Entering how;
    std::string text;
    std::string expected;
};

TEST(BadInput, TypedAndPastedTextsStopAtEachFieldsLimit)
{
    const TempFolder folder;
    KavosterProcess kavoster({.currentFolder = folder.Path()});
    ASSERT_TRUE(kavoster.IsReady()) << kavoster.Failure();
    const std::string longName = std::string(300, 'n');
    const FieldLimit limits[] = {
        {IDC_BASE, Entering::Typed, "0x500000001234", "0x50000000"},
        {IDC_BASE, Entering::Pasted, "0x500000001234", "0x50000000"},
        {IDC_BASE, Entering::Pasted, "0x50001000", "0x50001000"},
        {IDC_SIZE, Entering::Typed, "0xFFFFFFFFFF", "0xFFFFFFFF"},
        {IDC_SIZE, Entering::Pasted, "0x000010000", "0x00001000"},
        {IDC_FILENAME, Entering::Typed, longName, longName.substr(0, 256)},
        {IDC_FILENAME, Entering::Pasted, longName, longName.substr(0, 256)},
    };
    for (size_t i = 0; i < std::size(limits); ++i)
    {
        const FieldLimit& limit = limits[i];
        SCOPED_TRACE(testing::Message() << "limit " << i << ": control " << limit.nField << ", "
                                        << (limit.how == Entering::Typed ? "typed" : "pasted"));
        const HWND hField = kavoster.Item(limit.nField);
        if (limit.how == Entering::Typed)
        {
            kavoster.SetText(limit.nField, "");
            TypeChars(hField, limit.text);
        }
        else
        {
            ASSERT_TRUE(PasteText(hField, limit.text)) << "the clipboard cannot be set";
        }
        EXPECT_EQ(kavoster.Text(limit.nField), limit.expected);
    }
    EXPECT_TRUE(kavoster.IsRunning());
}

} // namespace

namespace
{

// small-disk-test.sh mounts a disk of 1 MiB for this test and names it here.
TEST(BadInputOnAFullDisk, ADumpThatFillsTheDiskFailsAndKavosterGoesOn)
{
    const std::string disk = SmallDiskFolder();
    if (disk.empty())
        GTEST_SKIP() << kNoSmallDisk;
    const uint32_t cbLarge = 4u << 20;
    TargetProcess target(cbLarge);
    ASSERT_TRUE(target.IsReady()) << target.Failure();
    const TempFolder folder;
    KavosterProcess kavoster({.currentFolder = folder.Path()});
    ASSERT_TRUE(kavoster.IsReady()) << kavoster.Failure();
    ASSERT_TRUE(kavoster.SelectEntry(target.EntryText()));
    const std::string path = disk + "\\full.bin";

    kavoster.SetText(IDC_BASE, HexText(target.LargeBase()));
    kavoster.SetText(IDC_SIZE, HexText(cbLarge));
    kavoster.SetText(IDC_FILENAME, path);
    ASSERT_TRUE(kavoster.Click(IDC_DUMP));
    ASSERT_TRUE(kavoster.IsRunning()) << "Kavoster died of the full disk";
    EXPECT_EQ(kavoster.Text(IDC_STATUS), kWriteFailed);

    // Replacing the file frees the disk again.
    kavoster.SetText(IDC_BASE, HexText(kPatternBase));
    kavoster.SetText(IDC_SIZE, HexText(0x1000));
    ASSERT_TRUE(kavoster.Click(IDC_DUMP));
    EXPECT_EQ(kavoster.Text(IDC_STATUS), kDumpDone);
    const DirectRead direct = ReadDirectly(target.Id(), kPatternBase, 0x1000);
    const std::optional<Bytes> dumped = ReadWholeFile(path);
    EXPECT_TRUE(direct.m_bOk && dumped.has_value() && *dumped == direct.m_bytes);

    kavoster.PostClick(IDCANCEL);
    EXPECT_TRUE(kavoster.WaitForExit());
    DeleteFileA(path.c_str());
}

} // namespace
