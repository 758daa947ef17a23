// Kavoster.exe as its own process, driven only through window messages as a
// user's clicks and keys would drive it: it shows its dialog whatever its
// command line, ends when the dialog closes, shows its refusal box and its
// about box, and leaves the registry and the file system as they were.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "KavosterProcess.h"
#include "SystemState.h"
#include "ui/resource.h"

namespace {

void PostClick(HWND hDialog, int nId)
{
    ::PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDialog, nId)));
}

// Returns once the window's thread has handled everything sent before.
void Sync(HWND hWnd)
{
    DWORD_PTR nResult = 0;
    ::SendMessageTimeoutA(hWnd, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &nResult);
}

bool WaitUntilGone(HWND hWnd)
{
    for (int i = 0; i < 500 && ::IsWindow(hWnd); ++i)
        ::Sleep(20);
    return !::IsWindow(hWnd);
}

void PostKey(HWND hTarget, UINT vk)
{
    ::PostMessageA(hTarget, WM_KEYDOWN, vk, 1);
    ::PostMessageA(hTarget, WM_KEYUP, vk, 1 | (1u << 30) | (1u << 31));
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
        KavosterProcess kavoster(c.pszArguments);
        const HWND hMain = kavoster.MainWindow();
        ASSERT_NE(hMain, nullptr) << "case " << i << ": " << kavoster.Failure();

        EXPECT_EQ(RemoteItemText(hMain, IDC_BASE), "0x00400000") << "case " << i << ": " << c.pszArguments;
        EXPECT_EQ(RemoteItemText(hMain, IDC_SIZE), "0x00001000") << "case " << i;
        EXPECT_EQ(RemoteItemText(hMain, IDC_FILENAME), "dump.txt") << "case " << i;
        EXPECT_EQ(RemoteItemText(hMain, IDC_STATUS), "") << "case " << i;
        // The first entry is selected, so the edit field shows a label.
        EXPECT_EQ(RemoteItemText(hMain, IDC_PROCESS).rfind("0x", 0), 0u)
            << "case " << i << ": " << RemoteItemText(hMain, IDC_PROCESS);

        c.pfnEnd(hMain);
        DWORD dwExitCode = 1234;
        EXPECT_TRUE(kavoster.WaitForExit(&dwExitCode)) << "case " << i << ": " << c.pszHow << " did not end it";
        EXPECT_EQ(dwExitCode, 0u) << "case " << i << ": " << c.pszHow;
    }
}

TEST(Program, RefusesAnOverlongStatusInABoxCaptionedWithItsName)
{
    KavosterProcess kavoster;
    const HWND hMain = kavoster.MainWindow();
    ASSERT_NE(hMain, nullptr) << kavoster.Failure();

    const std::string status(300, 's');
    DWORD_PTR nResult = 0;
    ::SendMessageTimeoutA(::GetDlgItem(hMain, IDC_STATUS), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(status.c_str()),
                          SMTO_BLOCK, 5000, &nResult);
    PostClick(hMain, IDOK);
    const HWND hBox = kavoster.WaitForOwnedDialog(hMain, 0xFFFF);
    ASSERT_NE(hBox, nullptr) << kavoster.Failure();
    EXPECT_EQ(RemoteText(hBox), "Kavoster");
    EXPECT_EQ(RemoteItemText(hBox, 0xFFFF), "Please enter no more than 256 characters.");

    ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntilGone(hBox));
    // Answered once OK's handling has ended.
    Sync(hMain);
    EXPECT_TRUE(kavoster.IsRunning()) << "OK ended the program despite the refusal";
    EXPECT_TRUE(::IsWindowVisible(hMain) && ::IsWindowEnabled(hMain));
    EXPECT_EQ(RemoteItemText(hMain, IDC_STATUS), status);
    PostClick(hMain, IDCANCEL);
    EXPECT_TRUE(kavoster.WaitForExit());
}

TEST(Program, OpensItsAboutBoxFromTheSystemMenuCommand)
{
    KavosterProcess kavoster;
    const HWND hMain = kavoster.MainWindow();
    ASSERT_NE(hMain, nullptr) << kavoster.Failure();

    for (int nTime = 0; nTime < 2; ++nTime)
    {
        ::PostMessageA(hMain, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
        const HWND hAbout = kavoster.WaitForOwnedDialog(hMain, IDC_VERSION);
        ASSERT_NE(hAbout, nullptr) << "time " << nTime << ": " << kavoster.Failure();
        EXPECT_EQ(RemoteText(hAbout), "About Kavoster") << "time " << nTime;
        EXPECT_EQ(RemoteItemText(hAbout, IDC_VERSION), "Kavoster v. 1.1.0.2") << "time " << nTime;
        EXPECT_FALSE(::IsWindowEnabled(hMain)) << "time " << nTime;
        PostClick(hAbout, IDOK);
        EXPECT_TRUE(WaitUntilGone(hAbout)) << "time " << nTime;
        Sync(hMain);
        EXPECT_TRUE(::IsWindowEnabled(hMain)) << "time " << nTime;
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

    KavosterProcess kavoster("0x00401000 0x100 dump.txt", workDir.c_str());
    const HWND hMain = kavoster.MainWindow();
    ASSERT_NE(hMain, nullptr) << kavoster.Failure();
    ::PostMessageA(hMain, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    const HWND hAbout = kavoster.WaitForOwnedDialog(hMain, IDC_VERSION);
    ASSERT_NE(hAbout, nullptr) << kavoster.Failure();
    PostClick(hAbout, IDOK);
    EXPECT_TRUE(WaitUntilGone(hAbout));
    PostClick(hMain, IDOK);
    ASSERT_TRUE(kavoster.WaitForExit());

    const SystemState after = CaptureSystemState(workDir);
    for (const std::string& change : Differences(before, after))
        ADD_FAILURE() << change;
    ::RemoveDirectoryA(workDir.c_str());
}
