// "HexView" in the main dialog: a real target, the real button, the real
// hex view window over the main dialog.
#include <gtest/gtest.h>

#include "AnsiCodePage.h"
#include "ChildProcess.h"
#include "DirectRead.h"
#include "GuardPageRanges.h"
#include "MainDialogRun.h"
#include "ProcessUsage.h"
#include "ProgramTexts.h"
#include "ShownHexPage.h"
#include "TargetLayout.h"
#include "TargetProcess.h"
#include "TestFiles.h"
#include "memory/ProcessLabel.h"
#include "ui/HexViewDialog.h"

#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// What the main dialog's window shows of the hex view it opened.
struct OpenView
{
    bool bOpen = false;
    std::string title;
    std::string page;
    HWND hOwner = nullptr;
    HWND hMain = nullptr;
    BOOL bMainEnabled = TRUE;
    std::string status;
    HexViewDialog* pView = nullptr;
};

OpenView LookAtView(const MainDialog& dialog)
{
    OpenView seen;
    seen.hMain = dialog.m_hWnd;
    // Owned by the main dialog: any other window would not count.
    const std::vector<HWND> views = OwnedWindows(dialog.m_hWnd);
    seen.bMainEnabled = ::IsWindowEnabled(dialog.m_hWnd);
    seen.status = StatusText(dialog);
    if (views.size() != 1)
        return seen;
    seen.bOpen = true;
    seen.title = WindowText(views[0]);
    seen.page = ItemText(views[0], IDC_HEXTEXT);
    seen.hOwner = ::GetWindow(views[0], GW_OWNER);
    seen.pView = dynamic_cast<HexViewDialog*>(CWnd::FromHandle(views[0]));
    return seen;
}

// Presses "HexView" once `setUp` has run, takes what opened into `seen`, closes
// it, and then runs `after` in the main dialog; false when the steps did not
// all run.
bool PressHexView(
    MainDialog& dialog, OpenView& seen, const std::function<void()>& setUp, const std::function<void()>& after = [] {})
{
    DialogSteps steps;
    steps
        .Then([&] {
            setUp();
            PostClick(dialog.m_hWnd, IDC_HEXVIEW);
        })
        .Then([&] {
            seen = LookAtView(dialog);
            if (seen.pView != nullptr)
                seen.pView->EndDialog(IDCANCEL);
        })
        .Then(after);
    return RunMainDialog(dialog, steps);
}

// A file name of 259 bytes that ends in the lead byte of a character of two:
// 129 whole characters and the first byte of a 130th. On a single-byte code
// page the same bytes are 259 characters.
std::string NameEndingInACutCharacter()
{
    char lead = '\x81';
    for (int nByte = 0x81; nByte <= 0xFE; ++nByte)
    {
        if (::IsDBCSLeadByte(static_cast<BYTE>(nByte)))
        {
            lead = static_cast<char>(nByte);
            break;
        }
    }
    std::string name;
    for (int i = 0; i < 129; ++i)
        name += {lead, '\xA1'};
    name += lead;
    return name;
}

} // namespace

TEST(ShowHexView, ShowsTheRangeOverTheDisabledMainDialogTitledWithProcessAndBase)
{
    TargetProcess target;
    ASSERT_TRUE(target.IsReady()) << target.Failure();
    const Bytes expected = ReadDirectly(target.Id(), 0x00400000, 0x1000).m_bytes;
    ASSERT_EQ(expected.size(), 0x1000u);

    MainDialog dialog;
    OpenView seen;
    std::string statusAfter;
    BOOL bEnabledAfter = FALSE;
    const auto setUp = [&] {
        SetProcessEntries(dialog, {"0x000001A4 - a.exe", target.EntryText()}, 1);
        // Not padded: the title shows the address as eight digits anyway.
        dialog.SetDlgItemText(IDC_BASE, "0x400000");
    };
    const auto after = [&] {
        statusAfter = StatusText(dialog);
        bEnabledAfter = ::IsWindowEnabled(dialog.m_hWnd);
    };
    ASSERT_TRUE(PressHexView(dialog, seen, setUp, after));
    ASSERT_TRUE(seen.bOpen) << "no hex view window over the main dialog; status " << seen.status;
    EXPECT_EQ(seen.title, "<" + target.EntryText() + "> Base address: 0x00400000");
    EXPECT_EQ(seen.page, *ShownHexPage(expected.data(), 0x1000, 0));
    EXPECT_EQ(seen.hOwner, seen.hMain);
    EXPECT_FALSE(seen.bMainEnabled) << "the main dialog took input under the hex view";
    EXPECT_TRUE(bEnabledAfter);
    EXPECT_EQ(seen.status, kDumpDone);
    EXPECT_EQ(statusAfter, kDumpDone);
    ASSERT_NE(seen.pView, nullptr);
}

// The title shows the base in upper-case digits, whatever the case typed: a
// base with hex letters, within the target's first page.
TEST(ShowHexView, TitlesTheBaseInEightUpperCaseDigits)
{
    TargetProcess target;
    ASSERT_TRUE(target.IsReady()) << target.Failure();
    struct Case
    {
        const char* pszBase;
        uint32_t nBase;
        const char* pszTitleBase;
    };
    const Case cases[] = {
        {"0x400abc", 0x00400ABC, "0x00400ABC"},
        {"0x00400FED", 0x00400FED, "0x00400FED"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszBase);
        const Bytes expected = ReadDirectly(target.Id(), c.nBase, 0x10).m_bytes;
        ASSERT_EQ(expected.size(), 0x10u);
        MainDialog dialog;
        OpenView seen;
        ASSERT_TRUE(PressHexView(dialog, seen, [&] {
            SetProcessEntries(dialog, {target.EntryText()});
            dialog.SetDlgItemText(IDC_BASE, c.pszBase);
            dialog.SetDlgItemText(IDC_SIZE, "0x10");
        }));
        ASSERT_TRUE(seen.bOpen) << "status " << seen.status;
        EXPECT_EQ(seen.title, "<" + target.EntryText() + "> Base address: " + c.pszTitleBase);
        EXPECT_EQ(seen.page, *ShownHexPage(expected.data(), 0x10, 0));
    }
}

// The longest label the list can hold: the title is composed, set and shown
// whole, all 299 characters, by the window the command opens.
TEST(ShowHexView, TitlesTheWindowWithTheLongestLabelWhole)
{
    TargetProcess target;
    ASSERT_TRUE(target.IsReady()) << target.Failure();
    const std::string label = FormatProcessLabel(target.Id(), std::string(kMaxExeFileLength, 'n').c_str());
    ASSERT_EQ(label.size(), 272u);

    MainDialog dialog;
    OpenView seen;
    ASSERT_TRUE(PressHexView(dialog, seen, [&] { SetProcessEntries(dialog, {label}); }));
    ASSERT_TRUE(seen.bOpen) << "status " << seen.status;
    const std::string expected = "<" + label + "> Base address: 0x00400000";
    EXPECT_EQ(expected.size(), 299u);
    EXPECT_EQ(seen.title.size(), expected.size());
    EXPECT_EQ(seen.title, expected);
}

// On a double-byte code page a name that fills a process entry can end in
// the lead byte of a character cut in two: Windows' snapshot cuts the name
// at 259 bytes wherever that falls. (Wine's never does: a Unix file name has
// at most 255 bytes of UTF-8, which never make more bytes in an ANSI code
// page, so the entry here is made as Windows' would be.) The list keeps the
// lone lead byte as a character of its own, which comes back as two bytes,
// so the label is one byte longer than the longest that goes in; the command
// takes it whole, and the title holds it and the base address after it.
TEST(ShowHexView, TakesALabelWhoseNameEndsInACharacterCutInTwo)
{
    TargetProcess target;
    ASSERT_TRUE(target.IsReady()) << target.Failure();
    const std::string label = FormatProcessLabel(target.Id(), NameEndingInACutCharacter().c_str());
    ASSERT_EQ(label.size(), 272u);
    const std::string kept = AnsiRoundTrip(label);
    std::printf("ANSI code page %u; the label comes back with %zu bytes\n", ::GetACP(), kept.size());
    if (!IsDoubleByteCodePage())
    {
        // Every byte is a character: the label comes back as it went in.
        EXPECT_EQ(kept, label);
    }
    else if (::GetACP() == 932)
    {
        // The lone lead byte comes back as 932's default character, "\x81\x45".
        EXPECT_EQ(kept, label.substr(0, 271) + "\x81\x45");
    }

    MainDialog dialog;
    OpenView seen;
    ASSERT_TRUE(PressHexView(dialog, seen, [&] { SetProcessEntries(dialog, {label}); }));
    ASSERT_TRUE(seen.bOpen) << "status " << seen.status;
    const std::string expected = "<" + kept + "> Base address: 0x00400000";
    EXPECT_EQ(seen.title.size(), expected.size());
    EXPECT_EQ(seen.title, expected);
    EXPECT_EQ(seen.status, kDumpDone);
}

// The window pages through a copy: the process is not read again, and the
// copy is gone once the window has closed.
TEST(ShowHexView, ShowsASnapshotAndReleasesItAfterTheWindowCloses)
{
    constexpr uint32_t kLarge = 16u << 20;
    TargetProcess target(kLarge);
    ASSERT_TRUE(target.IsReady()) << target.Failure();
    const Bytes original = ReadDirectly(target.Id(), target.LargeBase(), 0x200).m_bytes;
    ASSERT_EQ(original.size(), 0x200u);

    MainDialog dialog;
    OpenView seen;
    std::string pageAfterWrite;
    uint64_t cbBefore = 0, cbOpen = 0, cbAfter = 0;
    bool bWritten = false;
    DialogSteps steps;
    steps
        .Then([&] {
            SelectLargeBlock(dialog, target);
            cbBefore = CommittedPrivateBytes();
            PostClick(dialog.m_hWnd, IDC_HEXVIEW);
        })
        .Then([&] {
            seen = LookAtView(dialog);
            cbOpen = CommittedPrivateBytes();
            // Change the process's bytes under the open window, then page away and back.
            const Bytes changed(0x200, 0xEE);
            SIZE_T cbWritten = 0;
            const ProcessHandle process(::OpenProcess(PROCESS_VM_WRITE | PROCESS_VM_OPERATION, FALSE, target.Id()));
            bWritten =
                process && ::WriteProcessMemory(process.get(), reinterpret_cast<LPVOID>(uintptr_t{target.LargeBase()}),
                                                changed.data(), changed.size(), &cbWritten);
            if (seen.pView == nullptr)
                return;
            TurnWheel(seen.pView->m_hWnd, -120);
            TurnWheel(seen.pView->m_hWnd, 120);
            pageAfterWrite = ItemText(seen.pView->m_hWnd, IDC_HEXTEXT);
            seen.pView->EndDialog(IDOK);
        })
        .Then([&] { cbAfter = CommittedPrivateBytes(); });
    ASSERT_TRUE(RunMainDialog(dialog, steps));
    ASSERT_TRUE(seen.bOpen) << "status " << seen.status;
    EXPECT_TRUE(bWritten);
    EXPECT_EQ(pageAfterWrite, *ShownHexPage(original.data(), 0x200, 0)) << "the window read the process again";
    EXPECT_GE(cbOpen, cbBefore + kLarge) << "the block was not held while the window was open";
    EXPECT_LT(cbAfter, cbBefore + kLarge / 4)
        << "the block was not released: " << (cbAfter - cbBefore) << " bytes more";
}

TEST(ShowHexView, OpensNothingWhenTheRangeIsRefusedOrCannotBeCaptured)
{
    struct Case
    {
        const char* pszName;
        const char* pszBase;
        int nSelect; // -1: no entry selected
        bool bEnded; // the selected entry names a process that has ended
        const char* pszStatus;
    };
    const Case cases[] = {
        {"a base text without 0x", "400000", 0, false, "earlier text"},
        {"a base text with no digit", "0x", 0, false, "earlier text"},
        {"no entry selected", "0x00400000", -1, false, "earlier text"},
        {"a process that has ended", "0x00400000", 0, true, kCannotOpen},
    };
    const CommandProcesses processes;
    ASSERT_EQ(processes.Failure(), "");
    const auto& [target, ended] = processes;

    for (size_t c = 0; c < std::size(cases); ++c)
    {
        SCOPED_TRACE(testing::Message() << "case " << c << ": " << cases[c].pszName);
        MainDialog dialog;
        OpenView seen;
        ASSERT_TRUE(PressHexView(dialog, seen, [&] {
            SetProcessEntries(dialog, {cases[c].bEnded ? ended.text : target.EntryText()}, cases[c].nSelect);
            dialog.SetDlgItemText(IDC_BASE, cases[c].pszBase);
            dialog.SetDlgItemText(IDC_STATUS, "earlier text");
        }));
        EXPECT_FALSE(seen.bOpen);
        EXPECT_EQ(seen.status, cases[c].pszStatus);
    }
}

// Over the target's guard page (GuardPageRanges.h): the read's status, no
// window, and the page still guarded, which under Wine only the status and
// the missing window can show, on Windows only the guard.
TEST(ShowHexView, OpensNoViewOverARangeWithAGuardPageAndLeavesThePageGuarded)
{
    const std::string refused = GuardPageRefusedStatus();
    const auto viewOver = [&](const TargetProcess& target, const TargetLayout::Range& range) {
        MainDialog dialog;
        OpenView seen;
        ASSERT_TRUE(PressHexView(dialog, seen, [&] {
            SetProcessEntries(dialog, {target.EntryText()});
            dialog.SetDlgItemText(IDC_BASE, HexText(range.nBase).c_str());
            dialog.SetDlgItemText(IDC_SIZE, HexText(range.nSize).c_str());
        }));
        if (range.bHoldsGuardPage)
        {
            EXPECT_FALSE(seen.bOpen) << "a view opened over the guard page";
            EXPECT_EQ(seen.status, refused);
            return;
        }
        ASSERT_TRUE(seen.bOpen) << "status " << seen.status;
        const Bytes expected = TargetLayout::PatternOver(range.nBase, range.nSize);
        EXPECT_EQ(seen.page, *ShownHexPage(expected.data(), range.nSize, 0));
    };
    PressOverEachGuardPageRange(viewOver);
}

// "HexView" pressed by a click that another thread sends, as UI automation's
// Invoke and a screen reader's default action press a button: the view's
// modal loop runs inside that thread's message for as long as the view is
// open. Its own arrows page both ways; a notification that another thread
// sends it meanwhile, a well-formed header in this process that names its
// up-down control, moves nothing.
TEST(ShowHexView, OpenedByAClickAnotherThreadSendsPagesWithItsArrowsAndIgnoresOtherThreadsNotifications)
{
    TargetProcess target;
    ASSERT_TRUE(target.IsReady()) << target.Failure();
    constexpr uint32_t kSize = 0x1000;
    const Bytes expected = ReadDirectly(target.Id(), TargetLayout::kPatternBase, kSize).m_bytes;
    ASSERT_EQ(expected.size(), kSize);

    MainDialog dialog;
    std::unique_ptr<SentClick> click;
    HexViewDialog* pView = nullptr;
    DWORD dwInSend = ISMEX_NOSEND;
    std::vector<uint32_t> offsets;
    std::vector<std::string> pages;
    NMUPDOWN header{};
    std::unique_ptr<SentMessage> notification;
    const auto record = [&] {
        if (pView == nullptr)
            return;
        offsets.push_back(pView->m_nOffset);
        pages.push_back(ItemText(pView->m_hWnd, IDC_HEXTEXT));
    };
    DialogSteps steps;
    steps
        .Then([&] {
            SetProcessEntries(dialog, {target.EntryText()});
            dialog.SetDlgItemText(IDC_BASE, HexText(TargetLayout::kPatternBase).c_str());
            dialog.SetDlgItemText(IDC_SIZE, HexText(kSize).c_str());
            click = std::make_unique<SentClick>(dialog.m_hWnd, IDC_HEXVIEW);
        })
        .Until([&] { return FindShownDialog(dialog.m_hWnd, IDC_HEXTEXT) != nullptr; })
        .Then([&] {
            pView = dynamic_cast<HexViewDialog*>(CWnd::FromHandle(FindShownDialog(dialog.m_hWnd, IDC_HEXTEXT)));
            ASSERT_NE(pView, nullptr);
            dwInSend = ::InSendMessageEx(nullptr);
            const HWND hSpin = pView->GetDlgItem(IDC_SPIN);
            for (const SpinArrow arrow : {SpinArrow::Lower, SpinArrow::Lower, SpinArrow::Upper, SpinArrow::Upper})
            {
                ClickSpinArrow(hSpin, arrow);
                record();
            }
            ClickSpinArrow(hSpin, SpinArrow::Lower);
            header.hdr = {hSpin, IDC_SPIN, static_cast<UINT>(UDN_DELTAPOS)};
            header.iDelta = 1;
            notification =
                std::make_unique<SentMessage>(pView->m_hWnd, WM_NOTIFY, IDC_SPIN, reinterpret_cast<LPARAM>(&header));
        })
        .Until([&] { return !notification || notification->Ended(); })
        .Then([&] {
            record();
            if (pView != nullptr)
                pView->EndDialog(IDCANCEL);
        })
        .Until([&] { return click->Returned(0); });
    ASSERT_TRUE(RunMainDialog(dialog, steps));
    EXPECT_NE(dwInSend & ISMEX_SEND, 0u) << "the view did not run inside the sent click";
    EXPECT_TRUE(notification && notification->Returned(0)) << "no thread sent the notification, or it had no answer";
    EXPECT_EQ(offsets, (std::vector<uint32_t>{0x200, 0x400, 0x200, 0, 0x200}))
        << "the arrows four times, then once more and another thread's notification";
    ASSERT_EQ(pages.size(), offsets.size());
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i], ShownHexPage(expected.data(), kSize, offsets[i]).value_or("(no page)")) << "step " << i;
}
