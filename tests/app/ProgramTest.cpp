// Kavoster.exe as its own process, driven only through window messages as a
// user's clicks and keys would drive it: it shows its dialog whatever its
// command line, ends when the dialog closes, shows its refusal box and its
// about box, and leaves the registry and the file system as they were.
#include <gtest/gtest.h>

#include "KavosterProcess.h"
#include "ProgramTexts.h"
#include "SystemState.h"
#include "UserInput.h"
#include "ui/resource.h"

#include <windows.h>

#include <string>

namespace
{

// Returns once the window's thread has handled everything sent before.
void Sync(HWND hWnd)
{
    Send(hWnd, WM_NULL, 0, 0);
}

} // namespace

TEST(Program, ShowsItsDialogWhateverItsCommandLineAndEndsWhenItCloses)
{
    const struct
    {
        const char* pszArguments;
        const char* pszHow;
        void (*pfnEnd)(HWND hMain);
    } cases[] = {
        {"", "close box", [](HWND h) { ::PostMessageA(h, WM_CLOSE, 0, 0); }},
        {"0x00401000 0x100 /dump out.bin", "Cancel", [](HWND h) { PostClick(h, IDCANCEL); }},
        {"--help", "OK", [](HWND h) { PostClick(h, IDOK); }},
        {"\"a b\" c", "Escape on the focused OK", [](HWND h) { PostKey(::GetDlgItem(h, IDOK), VK_ESCAPE); }},
        {"-x", "Enter on the focused OK", [](HWND h) { PostKey(::GetDlgItem(h, IDOK), VK_RETURN); }},
        {"", "Close on the system menu", [](HWND h) { ::PostMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i << ": arguments \"" << c.pszArguments << "\", ended by "
                                        << c.pszHow);
        KavosterProcess kavoster({.arguments = c.pszArguments});
        ASSERT_TRUE(kavoster.IsReady()) << kavoster.Failure();

        EXPECT_EQ(kavoster.Text(IDC_BASE), "0x00400000");
        EXPECT_EQ(kavoster.Text(IDC_SIZE), "0x00001000");
        EXPECT_EQ(kavoster.Text(IDC_FILENAME), "dump.txt");
        EXPECT_EQ(kavoster.Text(IDC_STATUS), "");
        // The first entry is selected, so the edit field shows a label.
        EXPECT_EQ(kavoster.Text(IDC_PROCESS).rfind("0x", 0), 0u) << kavoster.Text(IDC_PROCESS);

        c.pfnEnd(kavoster.Main());
        DWORD dwExitCode = 1234;
        EXPECT_TRUE(kavoster.WaitForExit(&dwExitCode)) << "it did not end";
        EXPECT_EQ(dwExitCode, 0u);
    }
}

TEST(Program, RefusesAnOverlongStatusInABoxCaptionedWithItsName)
{
    KavosterProcess kavoster;
    ASSERT_TRUE(kavoster.IsReady()) << kavoster.Failure();
    const HWND hMain = kavoster.Main();

    const std::string status(300, 's');
    kavoster.SetText(IDC_STATUS, status);
    kavoster.PostClick(IDOK);
    const HWND hBox = kavoster.WaitForOwnedDialog(kMessageBoxTextId);
    ASSERT_NE(hBox, nullptr) << "no refusal box; running: " << kavoster.IsRunning();
    EXPECT_EQ(WindowText(hBox), "Kavoster");
    EXPECT_EQ(ItemText(hBox, kMessageBoxTextId), "Please enter no more than 256 characters.");

    ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(kavoster.WaitUntilClosed(hBox));
    // Answered once OK's handling has ended.
    Sync(hMain);
    EXPECT_TRUE(kavoster.IsRunning()) << "OK ended the program despite the refusal";
    EXPECT_TRUE(::IsWindowVisible(hMain) && ::IsWindowEnabled(hMain));
    EXPECT_EQ(kavoster.Text(IDC_STATUS), status);
    kavoster.PostClick(IDCANCEL);
    EXPECT_TRUE(kavoster.WaitForExit());
}

TEST(Program, OpensItsAboutBoxFromTheSystemMenuCommand)
{
    KavosterProcess kavoster;
    ASSERT_TRUE(kavoster.IsReady()) << kavoster.Failure();
    const HWND hMain = kavoster.Main();

    for (int nTime = 0; nTime < 2; ++nTime)
    {
        SCOPED_TRACE(testing::Message() << "time " << nTime);
        ::PostMessageA(hMain, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
        const HWND hAbout = kavoster.WaitForOwnedDialog(IDC_VERSION);
        ASSERT_NE(hAbout, nullptr) << "no about box";
        EXPECT_EQ(WindowText(hAbout), "About Kavoster");
        EXPECT_EQ(ItemText(hAbout, IDC_VERSION), kVersionLabel);
        EXPECT_FALSE(::IsWindowEnabled(hMain));
        PostClick(hAbout, IDOK);
        EXPECT_TRUE(kavoster.WaitUntilClosed(hAbout));
        Sync(hMain);
        EXPECT_TRUE(::IsWindowEnabled(hMain));
    }
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    EXPECT_TRUE(kavoster.WaitForExit());
}

// Registry and files are compared whole before and after a run that goes
// through the about box and ends with OK, its texts read back.
TEST(Program, WritesNothingToTheRegistryOrTheFileSystem)
{
    const std::string workDir = FreshDirectory("kavoster-run");
    const SystemState before = CaptureSystemState(workDir);

    KavosterProcess kavoster({.arguments = "0x00401000 0x100 dump.txt", .currentFolder = workDir});
    ASSERT_TRUE(kavoster.IsReady()) << kavoster.Failure();
    ::PostMessageA(kavoster.Main(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    const HWND hAbout = kavoster.WaitForOwnedDialog(IDC_VERSION);
    ASSERT_NE(hAbout, nullptr) << "no about box";
    PostClick(hAbout, IDOK);
    EXPECT_TRUE(kavoster.WaitUntilClosed(hAbout));
    kavoster.PostClick(IDOK);
    ASSERT_TRUE(kavoster.WaitForExit());

    const SystemState after = CaptureSystemState(workDir);
    for (const std::string& change : Differences(before, after))
        ADD_FAILURE() << change;
    ::RemoveDirectoryA(workDir.c_str());
}
