// Kavoster on a desktop it shares with programs it does not know: any of them
// may set properties on its windows (SetPropA works on another process's
// window, under Wine as on Windows), so no property may steer the program;
// and any of them may post or send its windows the messages whose parameter
// is an address in the receiver's memory, which the system carries across
// unchanged, so no such address may be taken from another program. This
// test is that other program.
#include <gtest/gtest.h>

#include "DirectRead.h"
#include "KavosterProcess.h"
#include "ProgramTexts.h"
#include "ShownHexPage.h"
#include "TargetLayout.h"
#include "TargetProcess.h"
#include "TestFiles.h"
#include "UserInput.h"
#include "Waits.h"
#include "WineOrWindows.h"
#include "ui/resource.h"

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

using namespace TargetLayout;

// An address another program could fill with an object of its making.
const HANDLE kPlanted = reinterpret_cast<HANDLE>(0x41414140);

struct Property
{
    HWND hWnd;
    std::string name;
};

// The platform's own properties stay as they are: Wine's ("__wine...") and
// the theme's ("ux..."), and those named by an atom, which have no text.
bool IsPlatformProperty(LPCSTR pszName)
{
    if (IS_INTRESOURCE(pszName))
        return true;
    const std::string name = pszName;
    return name.rfind("__wine", 0) == 0 || name.rfind("ux", 0) == 0 || name.rfind("Ux", 0) == 0;
}

BOOL CALLBACK CollectProperty(HWND hWnd, LPSTR pszName, HANDLE, ULONG_PTR lParam)
{
    if (!IsPlatformProperty(pszName))
        reinterpret_cast<std::vector<Property>*>(lParam)->push_back({hWnd, pszName});
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND hWnd, LPARAM lParam)
{
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
    return TRUE;
}

// Kavoster beside the target, in a folder of the test's own; whatever the
// other program did, a command still runs to the byte and the program still
// ends.
class EndToEndBesideOtherPrograms : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_target.IsReady()) << m_target.Failure();
        ASSERT_TRUE(m_folder.IsReady());
        ASSERT_TRUE(m_kavoster.IsReady()) << m_kavoster.Failure();
    }

    // The target picked, with the range of nSize bytes from kPatternBase.
    void PickRange(uint32_t nSize)
    {
        ASSERT_TRUE(m_kavoster.SelectEntry(m_target.EntryText())) << "no entry " << m_target.EntryText();
        m_kavoster.SetText(IDC_BASE, HexText(kPatternBase));
        m_kavoster.SetText(IDC_SIZE, HexText(nSize));
    }

    // "Dump to" the file pszName of the folder: exactly `expected`.
    void DumpsExactly(const char* pszName, const Bytes& expected)
    {
        const std::string path = m_folder.File(pszName);
        m_kavoster.SetText(IDC_FILENAME, path);
        ASSERT_TRUE(m_kavoster.Click(IDC_DUMP)) << "the command did not return; running: " << m_kavoster.IsRunning();
        EXPECT_EQ(m_kavoster.Text(IDC_STATUS), kDumpDone);
        const std::optional<Bytes> dumped = ReadWholeFile(path);
        ASSERT_TRUE(dumped.has_value()) << "no file written";
        ASSERT_EQ(dumped->size(), expected.size());
        EXPECT_TRUE(*dumped == expected) << "bytes differing from the target's";
    }

    // Once asked to end, it ends, with exit code 0.
    void EndsWithExitCode0()
    {
        DWORD dwExitCode = 1234;
        EXPECT_TRUE(m_kavoster.WaitForExit(&dwExitCode)) << "still running after " << kWaitBoundMs << " ms";
        EXPECT_EQ(dwExitCode, 0u);
    }

    TargetProcess m_target;
    const TempFolder m_folder;
    KavosterProcess m_kavoster{{.currentFolder = m_folder.Path()}};
};

} // namespace

TEST_F(EndToEndBesideOtherPrograms, PropertiesThatAnotherProgramSetsOnItsWindowsChangeNothing)
{
    std::vector<HWND> windows{m_kavoster.Main()};
    EnumChildWindows(m_kavoster.Main(), &CollectChild, reinterpret_cast<LPARAM>(&windows));
    std::vector<Property> properties;
    for (const HWND hWnd : windows)
        EnumPropsExA(hWnd, &CollectProperty, reinterpret_cast<LPARAM>(&properties));
    std::string carried;
    for (const Property& property : properties)
        carried += property.name + " ";
    std::printf("properties of their own on the program's windows: %s\n", carried.empty() ? "none" : carried.c_str());
    // Every property the windows carry, and on each window the name under
    // which a window could hand its object out ("Kavoster.CWnd"), all set to
    // one address.
    for (const HWND hWnd : windows)
        properties.push_back({hWnd, "Kavoster.CWnd"});
    for (const Property& property : properties)
        ASSERT_TRUE(SetPropA(property.hWnd, property.name.c_str(), kPlanted))
            << property.name << ", error " << GetLastError();

    // Still a dump of a range, to the byte.
    const uint32_t size = 0x300;
    ASSERT_NO_FATAL_FAILURE(PickRange(size));
    ASSERT_NO_FATAL_FAILURE(DumpsExactly("after-planting.bin", PatternOver(kPatternBase, size)));

    // And still the end on WM_CLOSE, as the close box gives it.
    PostMessageA(m_kavoster.Main(), WM_CLOSE, 0, 0);
    EndsWithExitCode0();
}

namespace
{

// One line toward the end of the block and back again, each step posted
// and so handled after whatever was posted before it; false when the page
// did not show the expected text within the bound.
bool StepALineAndBack(const KavosterProcess& kavoster, HWND hView, const std::string& firstPage,
                      const std::string& secondLine, std::string& shown)
{
    PostMessageA(hView, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    WaitFor([&] {
        shown = ItemText(hView, IDC_HEXTEXT);
        return shown != firstPage || !kavoster.IsRunning();
    });
    if (shown != secondLine)
        return false;
    PostMessageA(hView, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    return WaitFor([&] {
               shown = ItemText(hView, IDC_HEXTEXT);
               return shown == firstPage || !kavoster.IsRunning();
           }) &&
           shown == firstPage;
}

} // namespace

// A control's WM_NOTIFY carries the address of its header, the dialog
// manager's WM_INITDIALOG the address of the dialog's object; the system
// carries neither between processes as data. A posted one reaches the window
// with the sender's address as it stands, under Wine as on Windows. A sent
// one does too on Windows, where Wine refuses to send WM_NOTIFY between
// processes (the call fails and nothing arrives) and sends WM_INITDIALOG as
// it stands. None may end Kavoster or move its hex view, not even a
// well-formed header that names the view's own up-down control and lies in
// Kavoster's own memory. Nor may a WM_NCDESTROY, posted or sent, take a
// living window's object from it (the system sends its own as the window's
// last message, once the window is hidden and its children are gone): the
// view would no longer page, the main dialog no longer run a command, and
// Cancel would no longer end the program.
TEST_F(EndToEndBesideOtherPrograms, NotificationsAndInitialisationsFromAnotherProgramMoveAndEndNothing)
{
    const uint32_t size = 0x1000;
    ASSERT_NO_FATAL_FAILURE(PickRange(size));
    const DirectRead direct = ReadDirectly(m_target.Id(), kPatternBase, size);
    ASSERT_TRUE(direct.m_bOk) << "error " << direct.m_dwError;
    m_kavoster.PostClick(IDC_HEXVIEW);
    const HWND hView = m_kavoster.WaitForOwnedDialog(IDC_HEXTEXT);
    ASSERT_NE(hView, nullptr) << "no hex view; status: " << m_kavoster.Text(IDC_STATUS);
    const HWND hSpin = GetDlgItem(hView, IDC_SPIN);
    ASSERT_NE(hSpin, nullptr);
    const std::string firstPage = ShownHexPage(direct.m_bytes.data(), size, 0).value();
    const std::string secondLine = ShownHexPage(direct.m_bytes.data(), size, 0x10).value();
    ASSERT_EQ(ItemText(hView, IDC_HEXTEXT), firstPage);

    // What the up-down control would send for a click on its lower arrow: a
    // page toward the end.
    NMUPDOWN header{};
    header.hdr.hwndFrom = hSpin;
    header.hdr.idFrom = IDC_SPIN;
    header.hdr.code = UDN_DELTAPOS;
    header.iPos = 0;
    header.iDelta = 1;
    void* pPlanted =
        VirtualAllocEx(m_kavoster.Handle(), nullptr, sizeof header, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_NE(pPlanted, nullptr) << "error " << GetLastError();
    ASSERT_TRUE(WriteProcessMemory(m_kavoster.Handle(), pPlanted, &header, sizeof header, nullptr))
        << "error " << GetLastError();

    const struct
    {
        UINT nMessage;
        const char* pszName;
    } messages[] = {{WM_NOTIFY, "WM_NOTIFY"}, {WM_INITDIALOG, "WM_INITDIALOG"}, {WM_NCDESTROY, "WM_NCDESTROY"}};
    const struct
    {
        HWND hWnd;
        const char* pszName;
    } windows[] = {{m_kavoster.Main(), "the main dialog"}, {hView, "the hex view"}};
    const struct
    {
        LPARAM lParam;
        const char* pszName;
    } addresses[] = {{0x41414140, "0x41414140, mapped nowhere"},
                     {8, "8, in the first page"},
                     {0, "null"},
                     {reinterpret_cast<LPARAM>(pPlanted), "a well-formed header in Kavoster's memory"}};
    // Wine refuses to send WM_NOTIFY to another process, and sends
    // WM_INITDIALOG and WM_NCDESTROY as they stand; Windows sends all three
    // as they stand.
    const bool bWine = RunsOnWine();
    for (const auto& message : messages)
    {
        int nArrived = 0;
        int nSent = 0;
        for (const auto& window : windows)
        {
            for (const bool bPosted : {true, false})
            {
                for (const auto& address : addresses)
                {
                    SCOPED_TRACE(testing::Message() << message.pszName << (bPosted ? " posted to " : " sent to ")
                                                    << window.pszName << " with " << address.pszName);
                    if (bPosted)
                    {
                        ASSERT_TRUE(PostMessageA(window.hWnd, message.nMessage, IDC_SPIN, address.lParam))
                            << "error " << GetLastError();
                    }
                    else
                    {
                        DWORD_PTR result = 0;
                        ++nSent;
                        if (SendMessageTimeoutA(window.hWnd, message.nMessage, IDC_SPIN, address.lParam, SMTO_NORMAL,
                                                kWaitBoundMs, &result))
                            ++nArrived;
                    }
                    std::string shown;
                    const bool bStepped = StepALineAndBack(m_kavoster, hView, firstPage, secondLine, shown);
                    ASSERT_TRUE(m_kavoster.IsRunning()) << "Kavoster ended";
                    ASSERT_TRUE(bStepped) << "the hex view moved, or no longer pages; it shows\n" << shown;
                }
            }
        }
        std::printf("%s sent from another process: %d of %d arrived (%s)\n", message.pszName, nArrived, nSent,
                    bWine ? "Wine" : "Windows");
        EXPECT_EQ(nArrived, bWine && message.nMessage == WM_NOTIFY ? 0 : nSent) << message.pszName;
    }

    // And still a command to the byte, once the view is closed.
    PostKey(hView, VK_ESCAPE);
    ASSERT_TRUE(m_kavoster.WaitUntilClosed(hView));
    ASSERT_NO_FATAL_FAILURE(DumpsExactly("after-notifications.bin", direct.m_bytes));

    // And Cancel still ends it.
    m_kavoster.PostClick(IDCANCEL);
    EndsWithExitCode0();
}
