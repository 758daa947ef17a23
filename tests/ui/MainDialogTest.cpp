// The main dialog, run modally as the program runs it, driven by real
// messages and keys: its state at start, the refill of the process list on
// focus, the data exchange when OK is pressed, the about item of the system
// menu, the ways it ends, and its minimized painting (where the icon is
// drawn, through this executable's import of DrawIcon).
#include <gtest/gtest.h>

#include "DialogSteps.h"
#include "MainDialogRun.h"
#include "ProgramTexts.h"
#include "TargetProcess.h"
#include "UserInput.h"
#include "memory/ProcessLabel.h"
#include "ui/MainDialog.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

HWND Item(const MainDialog& dialog, int nId)
{
    return dialog.GetDlgItem(nId);
}

bool Contains(const std::vector<std::string>& entries, const std::string& text)
{
    return std::find(entries.begin(), entries.end(), text) != entries.end();
}

std::string OwnLabel()
{
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    const char* pszName = std::strrchr(szPath, '\\');
    return FormatProcessLabel(::GetCurrentProcessId(), pszName ? pszName + 1 : szPath);
}

std::string OwnName()
{
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    std::string name = szPath;
    name.erase(0, name.find_last_of('\\') + 1);
    return name.substr(0, name.rfind('.'));
}

// As the dialog manager moves the focus, so that a focused push button
// becomes the default one.
void FocusItem(const MainDialog& dialog, int nId)
{
    dialog.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(dialog, nId)), TRUE);
}

std::string ComboEditText(const MainDialog& dialog)
{
    return WindowText(::GetWindow(Item(dialog, IDC_PROCESS), GW_CHILD));
}

} // namespace

TEST(MainDialog, StartsWithTheDefaultTextsTheFirstEntrySelectedAndOkFocused)
{
    MainDialog dialog;
    EXPECT_STREQ(dialog.m_strBase, "0x00400000");
    EXPECT_STREQ(dialog.m_strSize, "0x00001000");
    EXPECT_STREQ(dialog.m_strStatus, "");
    EXPECT_STREQ(dialog.m_strFileName, "dump.txt");
    EXPECT_NE(dialog.m_hIcon, nullptr);
    EXPECT_EQ(dialog.m_cbProcess.m_hWnd, nullptr);

    DialogSteps steps;
    steps.Then([&] {
        const HWND hWnd = dialog.m_hWnd;
        EXPECT_EQ(WindowText(hWnd), "Kavoster");
        EXPECT_EQ(ItemText(hWnd, IDC_BASE), "0x00400000");
        EXPECT_EQ(ItemText(hWnd, IDC_SIZE), "0x00001000");
        EXPECT_EQ(ItemText(hWnd, IDC_FILENAME), "dump.txt");
        EXPECT_EQ(ItemText(hWnd, IDC_STATUS), "");

        const struct
        {
            int nId;
            LRESULT nLimit;
        } limits[] = {{IDC_BASE, 10}, {IDC_SIZE, 10}, {IDC_FILENAME, 256}};
        for (const auto& limit : limits)
            EXPECT_EQ(::SendMessageA(Item(dialog, limit.nId), EM_GETLIMITTEXT, 0, 0), limit.nLimit)
                << "control " << limit.nId;

        EXPECT_EQ(dialog.m_cbProcess.m_hWnd, Item(dialog, IDC_PROCESS));
        const std::vector<std::string> entries = ComboEntries(dialog.m_cbProcess.m_hWnd);
        EXPECT_TRUE(Contains(entries, OwnLabel())) << OwnLabel() << " not among " << entries.size() << " entries";
        EXPECT_EQ(dialog.m_cbProcess.GetCurSel(), 0);
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(ComboEditText(dialog), entries[0]);

        char szClass[16] = {};
        ::GetClassNameA(::GetFocus(), szClass, sizeof szClass);
        EXPECT_EQ(::GetFocus(), Item(dialog, IDOK))
            << "focus on a " << szClass << " with id " << ::GetDlgCtrlID(::GetFocus());

        EXPECT_EQ(reinterpret_cast<HICON>(dialog.SendMessage(WM_GETICON, ICON_BIG)), dialog.m_hIcon);
        EXPECT_EQ(reinterpret_cast<HICON>(dialog.SendMessage(WM_GETICON, ICON_SMALL)), dialog.m_hIcon);
        EXPECT_EQ(reinterpret_cast<HICON>(dialog.SendMessage(WM_QUERYDRAGICON)), dialog.m_hIcon);

        // The system menu ends with a separator and the about item.
        const HMENU hMenu = ::GetSystemMenu(hWnd, FALSE);
        ASSERT_NE(hMenu, nullptr);
        const int nItems = ::GetMenuItemCount(hMenu);
        ASSERT_GE(nItems, 2);
        MENUITEMINFOA separator{};
        separator.cbSize = sizeof separator;
        separator.fMask = MIIM_FTYPE;
        ::GetMenuItemInfoA(hMenu, nItems - 2, TRUE, &separator);
        EXPECT_TRUE(separator.fType & MFT_SEPARATOR) << "type " << separator.fType;
        char szText[64] = {};
        EXPECT_EQ(::GetMenuStringA(hMenu, nItems - 1, szText, sizeof szText, MF_BYPOSITION), 18);
        EXPECT_STREQ(szText, "&About Kavoster...");
        EXPECT_EQ(::GetMenuItemID(hMenu, nItems - 1), 16u);

        PostClick(dialog.m_hWnd, IDCANCEL);
    });
    EXPECT_EQ(RunAsMainWindow(dialog), IDCANCEL);
    EXPECT_EQ(CWinApp::Current()->m_pMainWnd, nullptr);
}

TEST(MainDialog, TheEditFieldsTakeNoMoreCharactersThanTheirLimits)
{
    MainDialog dialog;
    const struct
    {
        int nId;
        size_t nLimit;
    } fields[] = {{IDC_BASE, 10}, {IDC_SIZE, 10}, {IDC_FILENAME, 256}};
    DialogSteps steps;
    steps.Then([&] {
        for (size_t i = 0; i < std::size(fields); ++i)
        {
            SCOPED_TRACE(testing::Message() << "field " << i << ", control " << fields[i].nId);
            const HWND hEdit = Item(dialog, fields[i].nId);
            FocusItem(dialog, fields[i].nId);
            const std::string typed(fields[i].nLimit + 1, static_cast<char>('a' + i));
            TypeChars(hEdit, typed);
            EXPECT_EQ(WindowText(hEdit), typed.substr(0, fields[i].nLimit));
        }
        PostClick(dialog.m_hWnd, IDCANCEL);
    });
    EXPECT_EQ(RunAsMainWindow(dialog), IDCANCEL);
}

// Each way the list gains the focus refills it: a new snapshot, no
// selection, an empty edit field.
TEST(MainDialog, TheProcessListIsRefilledWheneverItGainsTheFocus)
{
    const struct
    {
        const char* pszHow;
        void (*pfnFocus)(const MainDialog&);
    } ways[] = {
        {"SetFocus", [](const MainDialog& d) { ::SetFocus(Item(d, IDC_PROCESS)); }},
        {"WM_NEXTDLGCTL", [](const MainDialog& d) { FocusItem(d, IDC_PROCESS); }},
        {"Tab from Cancel",
         [](const MainDialog& d) {
             FocusItem(d, IDCANCEL);
             TypeKey(VK_TAB);
         }},
    };
    for (size_t i = 0; i < std::size(ways); ++i)
    {
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << ways[i].pszHow);
        MainDialog dialog;
        std::unique_ptr<TargetProcess> pLater;
        DialogSteps steps;
        steps
            .Then([&] {
                ::SetForegroundWindow(dialog.m_hWnd);
                // Stale state that only a refill removes.
                dialog.m_cbProcess.AddString("0x00000001 - stale.exe");
                dialog.m_cbProcess.SetCurSel(static_cast<int>(dialog.m_cbProcess.SendMessage(CB_GETCOUNT)) - 1);
                pLater = std::make_unique<TargetProcess>();
                ways[i].pfnFocus(dialog);
            })
            .Then([&] {
                const std::vector<std::string> entries = ComboEntries(dialog.m_cbProcess.m_hWnd);
                EXPECT_EQ(::GetFocus(), ::GetWindow(Item(dialog, IDC_PROCESS), GW_CHILD));
                EXPECT_FALSE(Contains(entries, "0x00000001 - stale.exe"));
                ASSERT_TRUE(pLater->IsReady()) << pLater->Failure();
                EXPECT_TRUE(Contains(entries, pLater->EntryText()));
                EXPECT_EQ(dialog.m_cbProcess.GetCurSel(), CB_ERR);
                EXPECT_EQ(ComboEditText(dialog), "");

                // Dropping the list down while it has the focus keeps it.
                dialog.m_cbProcess.AddString("0x00000002 - kept.exe");
                dialog.m_cbProcess.SendMessage(CB_SHOWDROPDOWN, TRUE);
            })
            .Then([&] {
                EXPECT_TRUE(dialog.m_cbProcess.SendMessage(CB_GETDROPPEDSTATE));
                EXPECT_TRUE(Contains(ComboEntries(dialog.m_cbProcess.m_hWnd), "0x00000002 - kept.exe"));
                dialog.m_cbProcess.SendMessage(CB_SHOWDROPDOWN, FALSE);
                PostClick(dialog.m_hWnd, IDCANCEL);
            });
        EXPECT_EQ(RunAsMainWindow(dialog), IDCANCEL);
    }
}

TEST(MainDialog, ComingBackFromTheAboutBoxToAFocusedListRefillsIt)
{
    MainDialog dialog;
    DialogSteps steps;
    steps
        .Then([&] {
            ::SetForegroundWindow(dialog.m_hWnd);
            FocusItem(dialog, IDC_PROCESS);
        })
        .Then([&] {
            dialog.m_cbProcess.AddString("0x00000001 - stale.exe");
            dialog.m_cbProcess.SetCurSel(static_cast<int>(dialog.m_cbProcess.SendMessage(CB_GETCOUNT)) - 1);
            dialog.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX); // returns when the box has closed
        })
        .Until([&] { return FindShownDialog(dialog.m_hWnd, IDC_VERSION) != nullptr; })
        .Then([&] { ::PostMessageA(FindShownDialog(dialog.m_hWnd, IDC_VERSION), WM_COMMAND, IDOK, 0); })
        .Then([&] {
            EXPECT_EQ(FindOwnedWindow(dialog.m_hWnd), nullptr);
            EXPECT_EQ(::GetFocus(), ::GetWindow(Item(dialog, IDC_PROCESS), GW_CHILD));
            EXPECT_FALSE(Contains(ComboEntries(dialog.m_cbProcess.m_hWnd), "0x00000001 - stale.exe"));
            EXPECT_EQ(dialog.m_cbProcess.GetCurSel(), CB_ERR);
            PostClick(dialog.m_hWnd, IDCANCEL);
        });
    EXPECT_EQ(RunAsMainWindow(dialog), IDCANCEL);
}

// Only the status line can break its limit: the edit fields refuse the
// characters that would.
TEST(MainDialog, OkRefusesAStatusTextOverItsLimitAndCancelStillEnds)
{
    const struct
    {
        size_t nLength;
        INT_PTR nResult;
    } cases[] = {{256, IDOK}, {257, IDCANCEL}, {600, IDCANCEL}};
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(testing::Message() << "case " << i << ", " << cases[i].nLength << " characters");
        MainDialog dialog;
        const std::string status(cases[i].nLength, 's');
        std::string boxText, boxCaption;
        bool bOpenAfterBox = false;
        DialogSteps steps;
        steps.Then([&] {
            ::SetDlgItemTextA(dialog.m_hWnd, IDC_STATUS, status.c_str());
            ::SetDlgItemTextA(dialog.m_hWnd, IDC_BASE, "0x00500000");
            PostClick(dialog.m_hWnd, IDOK);
        });
        if (cases[i].nResult != IDOK)
        {
            // Inside the refusal's message box.
            steps.Until([&] { return FindShownDialog(dialog.m_hWnd, kMessageBoxTextId) != nullptr; })
                .Then([&] {
                    const HWND hBox = FindShownDialog(dialog.m_hWnd, kMessageBoxTextId);
                    boxText = ItemText(hBox, kMessageBoxTextId);
                    boxCaption = WindowText(hBox);
                    ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
                })
                .Then([&] {
                    bOpenAfterBox = ::IsWindow(dialog.m_hWnd) && ::IsWindowEnabled(dialog.m_hWnd);
                    EXPECT_EQ(ItemText(dialog.m_hWnd, IDC_STATUS), status);
                    PostClick(dialog.m_hWnd, IDCANCEL);
                });
        }
        steps.Otherwise([&] { dialog.EndDialog(-7); });
        EXPECT_EQ(RunAsMainWindow(dialog), cases[i].nResult);
        if (cases[i].nResult == IDOK)
        {
            EXPECT_EQ(boxText, "");
            EXPECT_STREQ(dialog.m_strStatus, status.c_str());
            EXPECT_STREQ(dialog.m_strBase, "0x00500000");
        }
        else
        {
            EXPECT_EQ(boxText, "Please enter no more than 256 characters.");
            EXPECT_EQ(boxCaption, OwnName());
            EXPECT_TRUE(bOpenAfterBox);
        }
    }
}

// The low four bits of a system command are the system's: 16 to 31 all ask
// for the about box, 32 is something else.
TEST(MainDialog, SystemCommandsSixteenToThirtyOneOpenAFreshAboutBoxEachTime)
{
    const struct
    {
        UINT nCommand;
        bool bOpens;
    } cases[] = {{16, true}, {17, true}, {31, true}, {32, false}};
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(testing::Message() << "case " << i << ", command " << cases[i].nCommand);
        MainDialog dialog;
        int nOpened = 0;
        DialogSteps steps;
        for (int nTime = 0; nTime < 2; ++nTime)
        {
            steps.Then([&] { ::PostMessageA(dialog.m_hWnd, WM_SYSCOMMAND, cases[i].nCommand, 0); });
            if (cases[i].bOpens)
                steps.Until([&] { return FindShownDialog(dialog.m_hWnd, IDC_VERSION) != nullptr; });
            steps
                .Then([&, nTime] {
                    // Run inside the about box's loop when it opened.
                    const HWND hAbout = FindOwnedWindow(dialog.m_hWnd);
                    // Runs later, inside the dialog's loop: the time is named here, not
                    // at the top of the loop over the times.
                    SCOPED_TRACE(testing::Message() << "time " << nTime);
                    EXPECT_EQ(hAbout != nullptr, cases[i].bOpens);
                    if (hAbout == nullptr)
                        return;
                    ++nOpened;
                    EXPECT_EQ(WindowText(hAbout), "About Kavoster");
                    EXPECT_EQ(ItemText(hAbout, IDC_VERSION), kVersionLabel);
                    EXPECT_EQ(::GetFocus(), ::GetDlgItem(hAbout, IDOK));
                    EXPECT_FALSE(::IsWindowEnabled(dialog.m_hWnd));
                    // Left behind on purpose: the next opening must not show it.
                    ::SetDlgItemTextA(hAbout, IDC_VERSION, "stale");
                    ::PostMessageA(hAbout, WM_COMMAND, IDOK, 0);
                })
                .Then([&] {
                    EXPECT_TRUE(::IsWindowEnabled(dialog.m_hWnd));
                    EXPECT_EQ(FindOwnedWindow(dialog.m_hWnd), nullptr);
                });
        }
        steps.Then([&] { PostClick(dialog.m_hWnd, IDCANCEL); });
        EXPECT_EQ(RunAsMainWindow(dialog), IDCANCEL);
        EXPECT_EQ(nOpened, cases[i].bOpens ? 2 : 0);
    }
}

TEST(MainDialog, EnterInAnEditPressesOkWhileEscapeAndTheCloseBoxCancel)
{
    const struct
    {
        const char* pszHow;
        int nFocusId;
        UINT vk;       // typed, or else
        UINT nMessage; // posted to the dialog, with
        WPARAM wParam;
        INT_PTR nResult;
    } cases[] = {
        {"Enter in the base field", IDC_BASE, VK_RETURN, 0, 0, IDOK},
        {"Enter in the file name field", IDC_FILENAME, VK_RETURN, 0, 0, IDOK},
        {"Escape", IDC_BASE, VK_ESCAPE, 0, 0, IDCANCEL},
        {"the close box", IDC_BASE, 0, WM_CLOSE, 0, IDCANCEL},
        {"Close on the system menu", IDC_BASE, 0, WM_SYSCOMMAND, SC_CLOSE, IDCANCEL},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << c.pszHow);
        MainDialog dialog;
        DialogSteps steps;
        steps
            .Then([&] {
                ::SetForegroundWindow(dialog.m_hWnd);
                FocusItem(dialog, c.nFocusId);
                ::SetDlgItemTextA(dialog.m_hWnd, IDC_BASE, "0x00500000");
                ::SetDlgItemTextA(dialog.m_hWnd, IDC_FILENAME, "other.bin");
            })
            .Then([&] {
                if (c.vk != 0)
                    TypeKey(c.vk);
                else
                    ::PostMessageA(dialog.m_hWnd, c.nMessage, c.wParam, 0);
            })
            .Otherwise([&] { dialog.EndDialog(-7); });
        EXPECT_EQ(RunAsMainWindow(dialog), c.nResult);
        // Only OK reads the texts back.
        const bool bOk = c.nResult == IDOK;
        EXPECT_STREQ(dialog.m_strBase, bOk ? "0x00500000" : "0x00400000");
        EXPECT_STREQ(dialog.m_strFileName, bOk ? "other.bin" : "dump.txt");
    }
}

namespace
{

// Records the messages the dialog sends itself, beneath the dialog layer;
// a W subclass, so that the dialog stays a Unicode window meanwhile.
WNDPROC g_pfnBelow = nullptr;
std::vector<std::pair<WPARAM, LPARAM>> g_iconErases;

LRESULT CALLBACK RecordIconErase(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_ICONERASEBKGND)
        g_iconErases.emplace_back(wParam, lParam);
    return ::CallWindowProcW(g_pfnBelow, hWnd, nMessage, wParam, lParam);
}

// Where icons are drawn, seen through this executable's import of DrawIcon
// while the owner lives; the system's DrawIcon still does the drawing. A
// minimized window's client area is empty (0 x 0 under Wine), so what is
// drawn there cannot be read back as pixels: the position is what shows.
class DrawIconRecorder
{
public:
    struct Call
    {
        int x;
        int y;
        HICON hIcon;
    };

    DrawIconRecorder()
    {
        // Read through the import itself: the address its slot holds.
        s_pfnReal = &::DrawIcon;
        m_pSlot = ImportSlot(reinterpret_cast<void*>(s_pfnReal));
        Put(reinterpret_cast<void*>(&Record));
        s_calls.clear();
    }
    ~DrawIconRecorder() { Put(reinterpret_cast<void*>(s_pfnReal)); }
    DrawIconRecorder(const DrawIconRecorder&) = delete;
    DrawIconRecorder& operator=(const DrawIconRecorder&) = delete;

    bool IsReady() const { return m_pSlot != nullptr; }
    static std::vector<Call>& Calls() { return s_calls; }

private:
    using DrawIconCall = BOOL(WINAPI*)(HDC, int, int, HICON);

    static BOOL WINAPI Record(HDC hDC, int x, int y, HICON hIcon)
    {
        s_calls.push_back({x, y, hIcon});
        return s_pfnReal(hDC, x, y, hIcon);
    }

    // The import address table entry of user32 that holds pfnTarget.
    static void** ImportSlot(void* pfnTarget)
    {
        auto* pBase = reinterpret_cast<BYTE*>(::GetModuleHandleA(nullptr));
        const auto* pDos = reinterpret_cast<const IMAGE_DOS_HEADER*>(pBase);
        const auto* pNt = reinterpret_cast<const IMAGE_NT_HEADERS*>(pBase + pDos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto* pImport = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(pBase + imports.VirtualAddress);
             pImport->Name != 0; ++pImport)
        {
            if (::lstrcmpiA(reinterpret_cast<const char*>(pBase + pImport->Name), "user32.dll") != 0)
                continue;
            for (auto* pThunk = reinterpret_cast<IMAGE_THUNK_DATA*>(pBase + pImport->FirstThunk);
                 pThunk->u1.Function != 0; ++pThunk)
                if (reinterpret_cast<void*>(pThunk->u1.Function) == pfnTarget)
                    return reinterpret_cast<void**>(&pThunk->u1.Function);
        }
        return nullptr;
    }

    void Put(void* pfnCall) const
    {
        DWORD dwProtect = 0;
        if (m_pSlot == nullptr || !::VirtualProtect(m_pSlot, sizeof *m_pSlot, PAGE_READWRITE, &dwProtect))
            return;
        *m_pSlot = pfnCall;
        ::VirtualProtect(m_pSlot, sizeof *m_pSlot, dwProtect, &dwProtect);
    }

    void** m_pSlot = nullptr;
    static inline DrawIconCall s_pfnReal = nullptr;
    static inline std::vector<Call> s_calls;
};

} // namespace

TEST(MainDialog, PaintsItsIconWhenMinimizedAndOtherwiseAsUsual)
{
    const DrawIconRecorder drawn;
    ASSERT_TRUE(drawn.IsReady()) << "no import of DrawIcon to watch";
    MainDialog dialog;
    std::vector<std::pair<WPARAM, LPARAM>> normal, minimized;
    std::vector<DrawIconRecorder::Call> drawnNormal, drawnMinimized;
    RECT minimizedClient{};
    bool bIconic = false;
    HICON hShownIcon = nullptr;
    DialogSteps steps;
    steps.Then([&] {
        hShownIcon = reinterpret_cast<HICON>(::SendMessageW(dialog.m_hWnd, WM_GETICON, ICON_BIG, 0));
        g_pfnBelow = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(dialog.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordIconErase)));
        g_iconErases.clear();
        ::InvalidateRect(dialog.m_hWnd, nullptr, TRUE);
        DrawIconRecorder::Calls().clear();
        dialog.SendMessage(WM_PAINT);
        normal = g_iconErases;
        drawnNormal = DrawIconRecorder::Calls();

        ::ShowWindow(dialog.m_hWnd, SW_MINIMIZE);
        bIconic = ::IsIconic(dialog.m_hWnd) != FALSE;
        g_iconErases.clear();
        DrawIconRecorder::Calls().clear();
        ::GetClientRect(dialog.m_hWnd, &minimizedClient);
        ::InvalidateRect(dialog.m_hWnd, nullptr, TRUE);
        dialog.SendMessage(WM_PAINT);
        minimized = g_iconErases;
        drawnMinimized = DrawIconRecorder::Calls();

        ::ShowWindow(dialog.m_hWnd, SW_RESTORE);
        ::SetWindowLongPtrW(dialog.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnBelow));
        PostClick(dialog.m_hWnd, IDCANCEL);
    });
    EXPECT_EQ(RunAsMainWindow(dialog), IDCANCEL);
    EXPECT_TRUE(normal.empty()) << normal.size() << " icon erases while not minimized";
    ASSERT_TRUE(bIconic);
    ASSERT_EQ(minimized.size(), 1u);
    EXPECT_NE(minimized[0].first, 0u) << "no device context";
    EXPECT_EQ(minimized[0].second, 0);

    EXPECT_TRUE(drawnNormal.empty()) << drawnNormal.size() << " icons drawn while not minimized";
    ASSERT_EQ(drawnMinimized.size(), 1u);
    // Centred as it shows: the icon's middle within one pixel of the client
    // area's middle, across and down, both counted in half pixels so that an
    // odd difference stays whole. The client area may be smaller than the
    // icon (under Wine a minimized window's is 0 x 0): the icon then stands
    // over it by as much on each side, at a negative position.
    const int cxIcon = ::GetSystemMetrics(SM_CXICON);
    const int cyIcon = ::GetSystemMetrics(SM_CYICON);
    const int cxClient = minimizedClient.right - minimizedClient.left;
    const int cyClient = minimizedClient.bottom - minimizedClient.top;
    // Wide, so that a position far off (an unsigned division's) cannot wrap
    // round to the middle when doubled.
    const auto halfPixelsOffCentre = [](long long drawnAt, long long iconExtent, long long clientExtent) {
        return std::llabs(2 * drawnAt + iconExtent - clientExtent);
    };
    EXPECT_LE(halfPixelsOffCentre(drawnMinimized[0].x, cxIcon, cxClient), 2)
        << "drawn at x " << drawnMinimized[0].x << ", client " << cxClient << ", icon " << cxIcon;
    EXPECT_LE(halfPixelsOffCentre(drawnMinimized[0].y, cyIcon, cyClient), 2)
        << "drawn at y " << drawnMinimized[0].y << ", client " << cyClient << ", icon " << cyIcon;
    // The dialog's icon: the one its caption and task bar button show.
    EXPECT_EQ(drawnMinimized[0].hIcon, dialog.m_hIcon);
    EXPECT_EQ(drawnMinimized[0].hIcon, hShownIcon);
    std::printf("minimized: client %d x %d, icon %d x %d, drawn at (%d, %d)\n", cxClient, cyClient, cxIcon, cyIcon,
                drawnMinimized[0].x, drawnMinimized[0].y);
}
