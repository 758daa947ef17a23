// The about item of the main dialog's system menu where it cannot be added:
// a window without a system menu, or resources whose about text (string 101)
// is empty. Neither adds an item or a separator, and neither says anything.
#include <gtest/gtest.h>

#include "DialogSteps.h"
#include "MainDialogRun.h"
#include "TestFiles.h"
#include "UserInput.h"
#include "ui/MainDialog.h"

#include <windows.h>

#include <optional>
#include <string>

namespace
{

// Takes the system menu from the dialog windows of this thread just before
// they initialise, while the owner lives: the style goes, and the menu that
// came with the window at its creation is dropped.
class NoSystemMenu
{
public:
    NoSystemMenu() { s_hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &Strip, nullptr, ::GetCurrentThreadId()); }
    ~NoSystemMenu() { ::UnhookWindowsHookEx(s_hHook); }
    NoSystemMenu(const NoSystemMenu&) = delete;
    NoSystemMenu& operator=(const NoSystemMenu&) = delete;
    bool IsReady() const { return s_hHook != nullptr; }

private:
    static LRESULT CALLBACK Strip(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* pMessage = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (nCode == HC_ACTION && pMessage->message == WM_INITDIALOG)
        {
            ::SetWindowLongPtrA(pMessage->hwnd, GWL_STYLE,
                                ::GetWindowLongPtrA(pMessage->hwnd, GWL_STYLE) & ~WS_SYSMENU);
            ::GetSystemMenu(pMessage->hwnd, TRUE);
        }
        return ::CallNextHookEx(s_hHook, nCode, wParam, lParam);
    }
    static inline HHOOK s_hHook = nullptr;
};

// A copy of this executable, whose resources are the program's, with the
// string block of 96-111 (only 101 is ours) emptied, loaded for its resources.
class ResourcesWithoutAboutText
{
public:
    ResourcesWithoutAboutText()
    {
        char szSelf[MAX_PATH] = {};
        ::GetModuleFileNameA(nullptr, szSelf, MAX_PATH);
        const std::string copy = m_folder.File("resources.exe");
        if (!m_folder.IsReady() || !::CopyFileA(szSelf, copy.c_str(), FALSE))
            return;
        const HANDLE hUpdate = ::BeginUpdateResourceA(copy.c_str(), FALSE);
        if (hUpdate == nullptr)
            return;
        // Sixteen strings, each of length 0.
        WORD emptyBlock[16] = {};
        const BOOL bUpdated =
            ::UpdateResourceA(hUpdate, RT_STRING, MAKEINTRESOURCEA(IDS_ABOUTBOX / 16 + 1),
                              MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), emptyBlock, sizeof emptyBlock);
        if (!::EndUpdateResourceA(hUpdate, !bUpdated) || !bUpdated)
            return;
        m_hModule = ::LoadLibraryExA(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    ~ResourcesWithoutAboutText()
    {
        if (m_hModule != nullptr)
            ::FreeLibrary(m_hModule);
    }
    ResourcesWithoutAboutText(const ResourcesWithoutAboutText&) = delete;
    ResourcesWithoutAboutText& operator=(const ResourcesWithoutAboutText&) = delete;
    HINSTANCE Module() const { return m_hModule; }

private:
    TempFolder m_folder;
    HMODULE m_hModule = nullptr;
};

struct MenuSeen
{
    bool bNoneAtStart = false; // GetSystemMenu gave nothing before the style came back
    int nItems = 0;
    bool bAboutItem = false; // an item with the about command anywhere
    bool bEndsInSeparator = false;
    std::string status;
    bool bBoxShown = false;
};

MenuSeen LookAtSystemMenu(const MainDialog& dialog)
{
    MenuSeen seen;
    const HWND hWnd = dialog.m_hWnd;
    if (!(::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_SYSMENU))
    {
        seen.bNoneAtStart = ::GetSystemMenu(hWnd, FALSE) == nullptr;
        ::SetWindowLongPtrA(hWnd, GWL_STYLE, ::GetWindowLongPtrA(hWnd, GWL_STYLE) | WS_SYSMENU);
    }
    const HMENU hMenu = ::GetSystemMenu(hWnd, FALSE);
    seen.nItems = ::GetMenuItemCount(hMenu);
    seen.bAboutItem = ::GetMenuState(hMenu, IDM_ABOUTBOX, MF_BYCOMMAND) != static_cast<UINT>(-1);
    seen.bEndsInSeparator = seen.nItems > 0 && (::GetMenuState(hMenu, seen.nItems - 1, MF_BYPOSITION) & MF_SEPARATOR);
    seen.status = ItemText(hWnd, IDC_STATUS);
    seen.bBoxShown = FindOwnedWindow(hWnd) != nullptr || FindOwnedWindow(nullptr, kMessageBoxTextId) != nullptr;
    return seen;
}

} // namespace

TEST(MainDialog, AddsNoAboutItemWithoutASystemMenuOrAnAboutTextAndSaysNothing)
{
    enum class Arrange { AsShipped, NoSystemMenu, EmptyAboutText };
    const struct
    {
        const char* pszWhat;
        Arrange arrange;
    } cases[] = {
        {"as shipped, the item is there to see", Arrange::AsShipped},
        {"an empty string 101", Arrange::EmptyAboutText},
        // Last: where the system cannot arrange it, the case is skipped.
        {"a window without a system menu", Arrange::NoSystemMenu},
    };
    CWinApp* pApp = CWinApp::Current();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        std::optional<NoSystemMenu> noMenu;
        std::optional<ResourcesWithoutAboutText> resources;
        if (c.arrange == Arrange::NoSystemMenu)
        {
            ASSERT_TRUE(noMenu.emplace().IsReady());
        }
        if (c.arrange == Arrange::EmptyAboutText)
        {
            ASSERT_NE(resources.emplace().Module(), nullptr) << "error " << ::GetLastError();
        }

        MainDialog dialog;
        const HINSTANCE hOwn = pApp->m_hInstance;
        if (resources)
            pApp->m_hInstance = resources->Module();
        MenuSeen seen;
        DialogSteps steps;
        steps.Then([&] {
            seen = LookAtSystemMenu(dialog);
            dialog.EndDialog(IDCANCEL);
        });
        const INT_PTR nResult = RunAsMainWindow(dialog);
        pApp->m_hInstance = hOwn;
        ASSERT_EQ(nResult, IDCANCEL) << "the dialog did not come up";
        ASSERT_TRUE(steps.Finished());

        if (c.arrange == Arrange::NoSystemMenu && !seen.bNoneAtStart)
            GTEST_SKIP() << "this system gives a system menu to a window without the style";
        const bool bAdded = c.arrange == Arrange::AsShipped;
        EXPECT_GT(seen.nItems, 0);
        EXPECT_EQ(seen.bAboutItem, bAdded);
        EXPECT_EQ(seen.bEndsInSeparator, false) << "a separator with nothing after it";
        EXPECT_EQ(seen.status, "");
        EXPECT_FALSE(seen.bBoxShown);
    }
}
