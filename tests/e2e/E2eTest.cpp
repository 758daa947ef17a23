// The built Kavoster.exe as a user meets it: started as a program of its own,
// driven only through window messages, judged by what shows on its windows,
// what lands in its files and what it starts. One main path per command and
// the ways of ending the program; the failures are in BadInputTest.cpp.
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

#include <algorithm>
#include <cstdio>
#include <memory>

namespace
{

using namespace TargetLayout;

// One target with known bytes, a folder that is Kavoster's current folder,
// and Kavoster itself, started fresh for each test.
class EndToEnd : public testing::Test
{
protected:
    // Fatal assertions here make GoogleTest skip the test body, so a test runs only with a live
    // target and an existing folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_target.IsReady()) << m_target.Failure();
        ASSERT_TRUE(m_folder.IsReady());
    }

    // Not in SetUp: a test may first place things in the folder.
    void Start()
    {
        // The folder serves three ends: current folder, place of the viewer and place of its
        // record. A relative file name such as the default dump.txt therefore lands where the test
        // can look for it.
        m_kavoster =
            std::make_unique<KavosterProcess>(KavosterStart{.currentFolder = m_folder.Path(),
                                                            .mapViewerRecord = m_folder.File("vmmap-record.txt"),
                                                            .mapViewerFolder = m_folder.Path()});
        ASSERT_TRUE(m_kavoster->IsReady()) << m_kavoster->Failure();
    }

    // Needs Start() first, as m_kavoster is null until then. The file name is left alone, so a
    // dump goes to the default name unless the test sets another.
    void SelectTarget(uint32_t base, uint32_t size) const
    {
        ASSERT_TRUE(m_kavoster->SelectEntry(m_target.EntryText())) << "no entry " << m_target.EntryText();
        m_kavoster->SetText(IDC_BASE, HexText(base));
        m_kavoster->SetText(IDC_SIZE, HexText(size));
    }

    TargetProcess m_target;
    TempFolder m_folder;
    // Declared last and so destroyed first: Kavoster's object goes before the folder its program
    // runs in and before the target it reads. Windows does not delete a folder that is a running
    // process's current folder.
    std::unique_ptr<KavosterProcess> m_kavoster;
};

TEST_F(EndToEnd, StartsWithItsDefaultsAndDumpsTheFirstListedProcessIntoDumpTxt)
{
    Start();
    KavosterProcess& kavoster = *m_kavoster;
    EXPECT_EQ(WindowText(kavoster.Main()), "Kavoster");
    EXPECT_EQ(kavoster.Text(IDC_BASE), "0x00400000");
    EXPECT_EQ(kavoster.Text(IDC_SIZE), "0x00001000");
    EXPECT_EQ(kavoster.Text(IDC_FILENAME), "dump.txt");
    EXPECT_EQ(kavoster.Text(IDC_STATUS), "");

    // Every running process is listed, this test and Kavoster itself too.
    const std::vector<std::string> entries = kavoster.Entries();
    // Fatal, because entries.front() below is undefined on an empty list.
    ASSERT_FALSE(entries.empty());
    for (const std::string& expected : {m_target.EntryText(), EntryText(kavoster.Id(), "Kavoster.exe"),
                                        EntryText(GetCurrentProcessId(), "e2e_tests.exe")})
        EXPECT_NE(std::find(entries.begin(), entries.end(), expected), entries.end()) << "no entry " << expected;
    // Index 0 is preselected, so the click on Dump below, made without choosing anything, concerns
    // entries.front().
    EXPECT_EQ(Send(kavoster.Item(IDC_PROCESS), CB_GETCURSEL, 0, 0), 0);

    // The first process is whichever the system lists first: read what it
    // holds there before and after the click, to know what the dump must be.
    unsigned long firstId = 0;
    // The entry text begins with the process id in hexadecimal: "0x000004D2" would give 1234.
    ASSERT_EQ(std::sscanf(entries.front().c_str(), "0x%08lX", &firstId), 1) << entries.front();
    // Address and size repeat the defaults checked above, since the fields are not touched before
    // the click.
    const DirectRead before = ReadDirectly(firstId, 0x00400000, 0x1000);
    ASSERT_TRUE(kavoster.Click(IDC_DUMP));
    const DirectRead after = ReadDirectly(firstId, 0x00400000, 0x1000);

    const std::string status = kavoster.Text(IDC_STATUS);
    const std::optional<Bytes> dumped = ReadWholeFile(m_folder.File("dump.txt"));
    // The status decides which of three outcomes is checked: a file of the full size, a process
    // that could not be opened, or a read that failed. The last two must leave no file behind.
    if (status == kDumpDone)
    {
        ASSERT_TRUE(dumped.has_value()) << "no dump.txt in Kavoster's current folder";
        EXPECT_EQ(dumped->size(), 0x1000u);
        // Unless the process changed those bytes meanwhile.
        if (before.m_bOk && after.m_bOk && before.m_bytes == after.m_bytes)
        {
            // Comparing inside EXPECT_TRUE keeps the byte lists out of the failure message.
            EXPECT_TRUE(*dumped == before.m_bytes) << "dump.txt differs from process " << firstId << "'s memory";
        }
    }
    else if (status == kCannotOpen)
    {
        // Being refused is right only if the test's own attempt to open the process is refused
        // too.
        EXPECT_FALSE(after.m_bOpened) << "Kavoster could not open " << entries.front() << ", the test can";
        EXPECT_FALSE(dumped.has_value());
    }
    else
    {
        // The first process may be one whose memory does not reach there.
        EXPECT_FALSE(before.m_bOk) << entries.front() << ": " << status;
        // The status must carry the same error code that the test's own read got for this range.
        EXPECT_EQ(status, ReadErrorStatus(before.m_dwError)) << entries.front();
        EXPECT_FALSE(dumped.has_value());
    }
}

TEST_F(EndToEnd, DumpToWritesExactlyTheChosenBytesOverAnExistingLongerFile)
{
    Start();
    KavosterProcess& kavoster = *m_kavoster;
    const std::string path = m_folder.File("range.bin");
    ASSERT_TRUE(WriteWholeFile(path, PatternBytes(0x8000, 7)));
    const uint32_t base = kPatternBase + 0x123;
    const uint32_t size = 0x2345;
    SelectTarget(base, size);
    kavoster.SetText(IDC_FILENAME, path);

    ASSERT_TRUE(kavoster.Click(IDC_DUMP));

    EXPECT_EQ(kavoster.Text(IDC_STATUS), kDumpDone);
    const DirectRead direct = ReadDirectly(m_target.Id(), base, size);
    ASSERT_TRUE(direct.m_bOk) << "error " << direct.m_dwError;
    const std::optional<Bytes> dumped = ReadWholeFile(path);
    ASSERT_TRUE(dumped.has_value());
    ASSERT_EQ(dumped->size(), size);
    EXPECT_TRUE(*dumped == direct.m_bytes);
    EXPECT_TRUE(*dumped == PatternOver(base, size)) << "the target's own bytes";
}

// Each step, as the user takes it, and the page offset it must land on.
struct PagingStep
{
    const char* pszWhat;
    // Negative turns toward the user and on to later bytes, positive goes back. When it is not 0
    // the arrow is ignored, so the wheel rows just fill in Upper.
    short nWheel; // a wheel notch when not 0, else a click on an arrow
    SpinArrow arrow;
    // Counted from the start of the captured range after this step. It builds on the steps before
    // it, so the rows cannot be reordered alone.
    uint32_t nOffset;
};

// Opened by a posted click, as the mouse's own arrives, and by a sent one,
// as UI automation's Invoke and a screen reader's default action press the
// button: the view's modal loop then runs inside that sent message for as
// long as the view is open, and its arrows page all the same.
TEST_F(EndToEnd, HexViewShowsTheCapturedRangeAndPagesByWheelAndArrows)
{
    Start();
    KavosterProcess& kavoster = *m_kavoster;
    const uint32_t size = 0x1000;
    SelectTarget(kPatternBase, size);
    const PagingStep steps[] = {
        {"wheel toward the user", -120, SpinArrow::Upper, 0x10},
        {"two notches at once toward the user", -240, SpinArrow::Upper, 0x20},
        {"wheel away from the user", 120, SpinArrow::Upper, 0x10},
        {"three notches away", 360, SpinArrow::Upper, 0x0},
        {"away again at the start", 120, SpinArrow::Upper, 0x0},
        {"lower arrow", 0, SpinArrow::Lower, 0x200},
        {"lower arrow again", 0, SpinArrow::Lower, 0x400},
        {"upper arrow", 0, SpinArrow::Upper, 0x200},
        {"upper arrow again", 0, SpinArrow::Upper, 0x0},
        {"upper arrow at the start", 0, SpinArrow::Upper, 0x0},
    };
    for (const bool bSent : {false, true})
    {
        SCOPED_TRACE(bSent ? "opened by a sent click" : "opened by a posted click");
        const DirectRead direct = ReadDirectly(m_target.Id(), kPatternBase, size);
        ASSERT_TRUE(direct.m_bOk) << "error " << direct.m_dwError;

        std::unique_ptr<SentClick> sentClick;
        if (bSent)
            sentClick = std::make_unique<SentClick>(kavoster.Main(), IDC_HEXVIEW);
        else
            kavoster.PostClick(IDC_HEXVIEW);
        const HWND hView = kavoster.WaitForOwnedDialog(IDC_HEXTEXT);
        ASSERT_NE(hView, nullptr) << "no hex view; status: " << kavoster.Text(IDC_STATUS);
        EXPECT_EQ(WindowText(hView), "<" + m_target.EntryText() + "> Base address: 0x50000000");
        EXPECT_FALSE(IsWindowEnabled(kavoster.Main())) << "the main dialog takes input under its hex view";
        EXPECT_EQ(kavoster.Text(IDC_STATUS), kDumpDone);
        EXPECT_EQ(ItemText(hView, IDC_HEXTEXT), ShownHexPage(direct.m_bytes.data(), size, 0).value());

        // The window shows what was captured: the process changing afterwards
        // does not show, however the user pages.
        const unsigned char changed[16] = {0xDE, 0xAD, 0xBE, static_cast<unsigned char>(bSent ? 0xEF : 0xEE)};
        SIZE_T cbWritten = 0;
        ASSERT_TRUE(WriteProcessMemory(m_target.Handle(), reinterpret_cast<void*>(uintptr_t{kPatternBase}), changed,
                                       sizeof(changed), &cbWritten));

        const HWND hSpin = GetDlgItem(hView, IDC_SPIN);
        ASSERT_NE(hSpin, nullptr);
        for (size_t i = 0; i < std::size(steps); ++i)
        {
            const PagingStep& step = steps[i];
            SCOPED_TRACE(testing::Message() << "step " << i << ": " << step.pszWhat);
            if (step.nWheel != 0)
                TurnWheel(hView, step.nWheel);
            else
                ClickSpinArrow(hSpin, step.arrow);
            EXPECT_EQ(ItemText(hView, IDC_HEXTEXT), ShownHexPage(direct.m_bytes.data(), size, step.nOffset).value())
                << "expected offset " << step.nOffset;
        }
        for (int i = 0; i < 9; ++i)
            ClickSpinArrow(hSpin, SpinArrow::Lower);
        EXPECT_EQ(ItemText(hView, IDC_HEXTEXT), ShownHexPage(direct.m_bytes.data(), size, size - 16).value())
            << "paging on past the end shows the last 16 bytes";

        PostKey(hView, VK_ESCAPE);
        EXPECT_TRUE(kavoster.WaitUntilClosed(hView));
        if (sentClick)
        {
            EXPECT_TRUE(sentClick->Returned()) << "the sent click did not return once the view closed";
        }
        EXPECT_TRUE(IsWindowEnabled(kavoster.Main()));
        EXPECT_EQ(kavoster.Text(IDC_STATUS), kDumpDone);
    }
}

// How a user closes a modal window of Kavoster.
enum class CloseBy { Escape, Enter, CloseBox, OkButton };

// Posts the input and returns at once, so callers follow it with WaitUntilClosed(). The second
// parameter sets it apart from the Win32 function of the same name, which minimizes a window.
void CloseWindow(HWND hWnd, CloseBy way)
{
    switch (way)
    {
    case CloseBy::Escape: PostKey(hWnd, VK_ESCAPE); break;
    case CloseBy::Enter: PostKey(hWnd, VK_RETURN); break;
    case CloseBy::CloseBox: PostMessageA(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    case CloseBy::OkButton: PostClick(hWnd, IDOK); break;
    }
}

TEST_F(EndToEnd, HexViewClosesByEscapeEnterAndItsCloseBoxAndOpensAgain)
{
    Start();
    KavosterProcess& kavoster = *m_kavoster;
    // Readable on Windows too, which does not read through the no-access page.
    SelectTarget(kPatternBase, kPatternSize);
    const struct
    {
        CloseBy by;
        const char* pszHow;
    } ways[] = {{CloseBy::Escape, "Escape"}, {CloseBy::Enter, "Enter"}, {CloseBy::CloseBox, "the close box"}};
    // The target is selected once, before the loop. Each round after the first thus also shows
    // that the main dialog still works after the previous way of closing.
    for (size_t i = 0; i < std::size(ways); ++i)
    {
        SCOPED_TRACE(testing::Message() << "way " << i << ": " << ways[i].pszHow);
        kavoster.PostClick(IDC_HEXVIEW);
        const HWND hView = kavoster.WaitForOwnedDialog(IDC_HEXTEXT);
        ASSERT_NE(hView, nullptr) << "no hex view; status: " << kavoster.Text(IDC_STATUS);
        CloseWindow(hView, ways[i].by);
        EXPECT_TRUE(kavoster.WaitUntilClosed(hView));
        EXPECT_TRUE(IsWindowEnabled(kavoster.Main()));
        EXPECT_TRUE(kavoster.IsRunning());
    }
}

TEST_F(EndToEnd, VmMapStartsTheViewerWithTheProcessIdInDecimalAndLeavesTheStatus)
{
    // The viewer has to be in the folder before the command looks for it.
    ASSERT_TRUE(PlaceMapViewer(m_folder.Path())) << "error " << GetLastError();
    Start();
    KavosterProcess& kavoster = *m_kavoster;
    SelectTarget(kPatternBase, 0x10);
    // A small dump gives the status a known text first; with an empty status, "left as it was"
    // would prove little.
    ASSERT_TRUE(kavoster.Click(IDC_DUMP));
    ASSERT_EQ(kavoster.Text(IDC_STATUS), kDumpDone);

    ASSERT_TRUE(kavoster.Click(IDC_VMMAP));

    // Click() returning says nothing about how far the started viewer has come, so its record is
    // waited for.
    const std::optional<std::string> record = WaitForRecord(m_folder.File("vmmap-record.txt"));
    ASSERT_TRUE(record.has_value()) << "the viewer recorded nothing; status: " << kavoster.Text(IDC_STATUS);
    // The program name is quoted because it contains a space; without quotes it would split into
    // two arguments.
    EXPECT_EQ(*record, "\"14 VMMap.exe\" " + std::to_string(m_target.Id()));
    EXPECT_EQ(kavoster.Text(IDC_STATUS), kDumpDone);
    EXPECT_TRUE(kavoster.IsRunning());
}

TEST_F(EndToEnd, VmMapWithoutTheViewerAnywhereSaysItFailed)
{
    Start();
    KavosterProcess& kavoster = *m_kavoster;
    ASSERT_TRUE(kavoster.SelectEntry(m_target.EntryText()));

    ASSERT_TRUE(kavoster.Click(IDC_VMMAP));

    EXPECT_EQ(kavoster.Text(IDC_STATUS), kMapViewerFailed);
    EXPECT_FALSE(FileExists(m_folder.File("vmmap-record.txt")));
}

TEST_F(EndToEnd, TheSystemMenuOpensTheAboutBoxWithTheProgramsVersion)
{
    Start();
    KavosterProcess& kavoster = *m_kavoster;
    // The item's command, and one with low bits set that the system may add.
    const WPARAM commands[] = {IDM_ABOUTBOX, IDM_ABOUTBOX + 1};
    // Paired with commands by index, so both arrays need the same length.
    const CloseBy ways[] = {CloseBy::OkButton, CloseBy::Escape};
    for (size_t i = 0; i < std::size(commands); ++i)
    {
        SCOPED_TRACE(testing::Message() << "opening " << i << ", command " << commands[i]);
        // Posted, because the about box is modal and a sent message would not return until it is
        // closed.
        PostMessageA(kavoster.Main(), WM_SYSCOMMAND, commands[i], 0);
        const HWND hAbout = kavoster.WaitForOwnedDialog(IDC_VERSION);
        ASSERT_NE(hAbout, nullptr) << "no about box";
        EXPECT_EQ(WindowText(hAbout), "About Kavoster");
        EXPECT_EQ(ItemText(hAbout, IDC_VERSION), kVersionLabel);
        EXPECT_FALSE(IsWindowEnabled(kavoster.Main()));
        CloseWindow(hAbout, ways[i]);
        EXPECT_TRUE(kavoster.WaitUntilClosed(hAbout));
        EXPECT_TRUE(IsWindowEnabled(kavoster.Main()));
    }
    EXPECT_TRUE(kavoster.IsRunning());
}

TEST_F(EndToEnd, OkRefusesAnOverlongStatusWithTheFrameworksBoxAndStaysOpen)
{
    Start();
    KavosterProcess& kavoster = *m_kavoster;
    // One character over the limit of 256; the exact limit is covered among the endings below.
    kavoster.SetText(IDC_STATUS, std::string(257, 's'));

    kavoster.PostClick(IDOK);

    const HWND hBox = kavoster.WaitForOwnedDialog(kMessageBoxTextId);
    ASSERT_NE(hBox, nullptr) << "no refusal box; running: " << kavoster.IsRunning();
    EXPECT_EQ(WindowText(hBox), "Kavoster");
    EXPECT_EQ(ItemText(hBox, kMessageBoxTextId), "Please enter no more than 256 characters.");
    CloseWindow(hBox, CloseBy::OkButton);
    EXPECT_TRUE(kavoster.WaitUntilClosed(hBox));
    EXPECT_TRUE(kavoster.IsRunning()) << "OK closed the dialog despite the refusal";
    EXPECT_TRUE(IsWindow(kavoster.Main()));
    EXPECT_EQ(kavoster.Text(IDC_STATUS), std::string(257, 's'));

    // Cancel must work with the overlong text still in the field, so it may not run the check that
    // OK runs.
    kavoster.PostClick(IDCANCEL);
    EXPECT_TRUE(kavoster.WaitForExit()) << "Cancel did not end the program after the refusal";
}

// How a user ends the program.
struct Ending
{
    const char* pszWhat;
    std::function<void(const KavosterProcess&)> end;
};

TEST(EndToEndExit, EveryWayOfClosingTheMainDialogEndsTheProgram)
{
    const TempFolder folder;
    const Ending endings[] = {
        {"OK", [](const KavosterProcess& k) { k.PostClick(IDOK); }},
        {"OK with a status of exactly 256 characters",
         [](const KavosterProcess& k) {
             // The longest status that OK accepts, the counterpart of the refusal at 257.
             k.SetText(IDC_STATUS, std::string(256, 's'));
             k.PostClick(IDOK);
         }},
        {"Cancel", [](const KavosterProcess& k) { k.PostClick(IDCANCEL); }},
        {"Escape", [](const KavosterProcess& k) { PostKey(k.Item(IDOK), VK_ESCAPE); }},
        {"Enter in the base field",
         [](const KavosterProcess& k) {
             // Moves the focus the dialog manager's way; TRUE says that the first parameter is a
             // window handle. It is sent, so the focus is in the base field before Enter is
             // posted.
             Send(k.Main(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(k.Item(IDC_BASE)), TRUE);
             PostKey(k.Item(IDC_BASE), VK_RETURN);
         }},
        {"the close box", [](const KavosterProcess& k) { PostMessageA(k.Main(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (size_t i = 0; i < std::size(endings); ++i)
    {
        SCOPED_TRACE(testing::Message() << "ending " << i << ": " << endings[i].pszWhat);
        // Built inside the loop because each ending uses up its program; the folder is shared by
        // all rounds.
        KavosterProcess kavoster({.currentFolder = folder.Path()});
        ASSERT_TRUE(kavoster.IsReady()) << kavoster.Failure();
        endings[i].end(kavoster);
        EXPECT_TRUE(kavoster.WaitForExit()) << "still running after " << kWaitBoundMs << " ms";
    }
}

} // namespace
