// The process list: filled through scripted snapshot steps with the skip
// rule's cases (SkipCases.h), from the real snapshot with this process and a
// started helper, and read back from a real combo box.
#include <gtest/gtest.h>

#include "SkipCases.h"
#include "TargetProcess.h"
#include "UserInput.h"
#include "memory/ProcessLabel.h"
#include "memory/ProcessSnapshot.h"
#include "ui/ProcessList.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// A drop-down combo box as the main dialog has it: editable, not sorted.
class ListWindow
{
public:
    ListWindow()
    {
        m_hParent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        m_list.m_hWnd = ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, 0, 0,
                                          380, 200, m_hParent, nullptr, nullptr, nullptr);
    }
    ~ListWindow()
    {
        ::DestroyWindow(m_hParent);
        m_list.m_hWnd = nullptr;
    }
    ListWindow(const ListWindow&) = delete;
    ListWindow& operator=(const ListWindow&) = delete;

    CComboBox& List() { return m_list; }

    std::vector<std::string> Entries() const { return ComboEntries(m_list.m_hWnd); }

    HWND Edit() const
    {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ::GetComboBoxInfo(m_list.m_hWnd, &info);
        return info.hwndItem;
    }

    std::string EditText() const
    {
        char szText[512] = {};
        ::GetWindowTextA(Edit(), szText, sizeof szText);
        return szText;
    }

    // As the keyboard would, over the whole text (as a field that gains the
    // focus has it selected): one character message at a time.
    void Type(const std::string& text) const
    {
        ::SendMessageA(Edit(), EM_SETSEL, 0, -1);
        for (const char ch : text)
            ::SendMessageA(Edit(), WM_CHAR, static_cast<unsigned char>(ch), 1);
    }

private:
    HWND m_hParent = nullptr;
    CComboBox m_list;
};

// A scripted snapshot. Each entry fills the record the way the system does;
// the other fields get values that the list must not show.
struct FakeEntry
{
    DWORD dwId;
    std::string name;
    bool bUnterminated = false; // the name fills the whole array, no terminator
};

struct FakeSnapshot
{
    std::vector<FakeEntry> entries;
    size_t nNext = 0;
    HANDLE hSnapshot = nullptr; // a real handle, so that its closing shows
    std::string calls;          // C(reate), F(irst), N(ext), in order
    DWORD dwCreateFlags = 0;
    DWORD dwCreateProcessId = 1;
    bool bFirstRecordPrepared = false;
    bool bWrongHandle = false;
};

FakeSnapshot* g_pFake = nullptr;

HANDLE WINAPI FakeCreate(DWORD dwFlags, DWORD dwProcessId)
{
    g_pFake->calls += 'C';
    g_pFake->dwCreateFlags = dwFlags;
    g_pFake->dwCreateProcessId = dwProcessId;
    g_pFake->hSnapshot = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    return g_pFake->hSnapshot;
}

BOOL Give(HANDLE hSnapshot, PROCESSENTRY32* pEntry)
{
    if (hSnapshot != g_pFake->hSnapshot)
        g_pFake->bWrongHandle = true;
    if (g_pFake->nNext >= g_pFake->entries.size())
        return FALSE;
    const FakeEntry& fake = g_pFake->entries[g_pFake->nNext++];
    pEntry->th32ProcessID = fake.dwId;
    pEntry->cntUsage = 0xCCCCCCCC;
    pEntry->cntThreads = 7;
    pEntry->th32ParentProcessID = 0x1234;
    std::memset(pEntry->szExeFile, 'x', sizeof pEntry->szExeFile);
    if (fake.bUnterminated)
        std::memcpy(pEntry->szExeFile, fake.name.data(), std::min(fake.name.size(), sizeof pEntry->szExeFile));
    else
        std::strcpy(pEntry->szExeFile, fake.name.c_str());
    return TRUE;
}

BOOL WINAPI FakeFirst(HANDLE hSnapshot, PROCESSENTRY32* pEntry)
{
    g_pFake->calls += 'F';
    PROCESSENTRY32 prepared{};
    prepared.dwSize = 296;
    g_pFake->bFirstRecordPrepared = std::memcmp(pEntry, &prepared, sizeof prepared) == 0;
    return Give(hSnapshot, pEntry);
}

BOOL WINAPI FakeNext(HANDLE hSnapshot, PROCESSENTRY32* pEntry)
{
    g_pFake->calls += 'N';
    return Give(hSnapshot, pEntry);
}

const SnapshotSteps kFakeSteps = {&FakeCreate, &FakeFirst, &FakeNext};

HANDLE WINAPI NoSnapshot(DWORD, DWORD)
{
    return INVALID_HANDLE_VALUE;
}

class ScopedFake
{
public:
    explicit ScopedFake(std::vector<FakeEntry> entries)
    {
        m_fake.entries = std::move(entries);
        g_pFake = &m_fake;
    }
    ~ScopedFake() { g_pFake = nullptr; }
    ScopedFake(const ScopedFake&) = delete;
    ScopedFake& operator=(const ScopedFake&) = delete;
    FakeSnapshot* operator->() { return &m_fake; }

private:
    FakeSnapshot m_fake;
};

bool IsOpenHandle(HANDLE hObject)
{
    DWORD dwFlags = 0;
    return ::GetHandleInformation(hObject, &dwFlags) != FALSE;
}

std::string ExeName(const char* pszPath)
{
    const char* pszSlash = std::strrchr(pszPath, '\\');
    return pszSlash ? pszSlash + 1 : pszPath;
}

std::vector<FakeEntry> EntriesWithIds(const std::vector<uint32_t>& ids)
{
    std::vector<FakeEntry> entries;
    for (uint32_t dwId : ids)
        entries.push_back({dwId, SkipCaseName(dwId)});
    return entries;
}

} // namespace

TEST(FillProcessList, ListsTheLabelsInSnapshotOrderFromAPreparedRecordAndClosesTheSnapshot)
{
    for (size_t i = 0; i < std::size(kSkipCases); ++i)
    {
        const SkipCase& c = kSkipCases[i];
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << c.pszWhere);
        ListWindow window;
        window.List().AddString("stale entry");
        window.List().SetCurSel(0);
        ScopedFake fake(EntriesWithIds(c.ids));
        FillProcessList(window.List(), kFakeSteps);
        const bool bStillOpen = IsOpenHandle(fake->hSnapshot);

        std::vector<std::string> expected;
        for (uint32_t dwId : c.expected)
            expected.push_back(FormatProcessLabel(dwId, SkipCaseName(dwId).c_str()));
        EXPECT_EQ(window.Entries(), expected);
        EXPECT_EQ(fake->calls, "C" + c.steps) << "C(reate) first, and a First goes on as Next";
        EXPECT_EQ(fake->dwCreateFlags, static_cast<DWORD>(TH32CS_SNAPPROCESS));
        EXPECT_EQ(fake->dwCreateProcessId, 0u);
        EXPECT_TRUE(fake->bFirstRecordPrepared) << "dwSize 296 and every other byte 0";
        EXPECT_FALSE(fake->bWrongHandle) << "the fill walked a handle other than the one it took";
        EXPECT_FALSE(bStillOpen) << "the snapshot outlived the fill";
        EXPECT_EQ(window.List().GetCurSel(), CB_ERR);
        EXPECT_EQ(SelectedProcessLabel(window.List()), "");
    }
}

TEST(FillProcessList, WithoutASnapshotLeavesTheListEmpty)
{
    ListWindow window;
    window.List().AddString("stale entry");
    window.List().SetCurSel(0);
    // The system's own steps, on the handle of a snapshot that failed.
    const SnapshotSteps noSnapshot = {&NoSnapshot, &Process32First, &Process32Next};
    FillProcessList(window.List(), noSnapshot);
    EXPECT_EQ(window.List().SendMessage(CB_GETCOUNT), 0);
    EXPECT_EQ(window.EditText(), "");
}

TEST(FillProcessList, TheLongestLabelIsListedReadBackAndParsedWhole)
{
    const std::string longestName(kMaxExeFileLength, 'n');
    const std::string arrayFull = std::string(MAX_PATH - 4, 'f') + ".exe"; // no room for a terminator
    ScopedFake fake({{0xFFFFFFFF, longestName}, {0xABCD0123, arrayFull, true}});
    ListWindow window;
    FillProcessList(window.List(), kFakeSteps);
    ASSERT_EQ(window.List().SendMessage(CB_GETCOUNT), 2);

    const std::string expected[] = {"0xFFFFFFFF - " + longestName, "0xABCD0123 - " + arrayFull.substr(0, 259)};
    const uint32_t ids[] = {0xFFFFFFFF, 0xABCD0123};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(testing::Message() << "entry " << i << ", id " << std::hex << ids[i]);
        window.List().SetCurSel(i);
        const std::string label = SelectedProcessLabel(window.List());
        EXPECT_EQ(label.size(), kMaxProcessLabelLength);
        EXPECT_EQ(label, expected[i]);
        uint32_t dwId = 0;
        EXPECT_TRUE(ParseProcessLabel(label.c_str(), dwId));
        EXPECT_EQ(dwId, ids[i]);
    }
}

TEST(FillProcessList, TheRealSnapshotListsThisProcessAndAStartedHelperByIdAndFileName)
{
    TargetProcess target;
    ASSERT_TRUE(target.IsReady()) << target.Failure();
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    const std::string own = FormatProcessLabel(::GetCurrentProcessId(), ExeName(szPath).c_str());

    ListWindow window;
    FillProcessList(window.List());
    const std::vector<std::string> entries = window.Entries();
    const auto Listed = [&](const std::string& label) {
        return std::find(entries.begin(), entries.end(), label) != entries.end();
    };
    EXPECT_TRUE(Listed(own)) << own << " missing from " << entries.size() << " entries";
    EXPECT_TRUE(Listed(target.EntryText())) << target.EntryText() << " missing";
    for (size_t i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "entry " << i << ": " << entries[i]);
        uint32_t dwId = 0;
        EXPECT_TRUE(ParseProcessLabel(entries[i].c_str(), dwId));
        EXPECT_NE(dwId, 0u);
    }

    // The user picks the helper: the commands get exactly its label.
    const auto found = std::find(entries.begin(), entries.end(), target.EntryText());
    ASSERT_NE(found, entries.end());
    window.List().SetCurSel(static_cast<int>(found - entries.begin()));
    EXPECT_EQ(SelectedProcessLabel(window.List()), target.EntryText());
}

TEST(SelectedProcessLabel, IsAnEntrysWholeTextOrEmptyNeverWhatWasTyped)
{
    ListWindow window;
    window.List().AddString("0x00000010 - first.exe");
    window.List().AddString("0x00000020 - second.exe");
    CComboBox& list = window.List();

    EXPECT_EQ(SelectedProcessLabel(list), "") << "nothing selected";

    list.SetCurSel(1);
    EXPECT_EQ(SelectedProcessLabel(list), "0x00000020 - second.exe");

    // Typed over a selection: the result is an entry's text or nothing.
    window.Type("0x00000030 - typed.exe");
    ASSERT_EQ(window.EditText(), "0x00000030 - typed.exe");
    const std::string afterTyping = SelectedProcessLabel(list);
    EXPECT_TRUE(afterTyping == "" || afterTyping == "0x00000010 - first.exe" ||
                afterTyping == "0x00000020 - second.exe")
        << afterTyping;

    // Typed with nothing selected, even text that begins like an entry.
    list.SetCurSel(-1);
    ::SetWindowTextA(window.Edit(), "");
    window.Type("0x00000010 - first.exe and more");
    EXPECT_EQ(list.GetCurSel(), CB_ERR);
    EXPECT_EQ(SelectedProcessLabel(list), "");
}

// On a double-byte code page a label can come back longer than any that went
// in (the hex view's tests show one); whatever the list holds is taken whole.
TEST(SelectedProcessLabel, AnEntryLongerThanAnyLabelIsTakenWhole)
{
    ListWindow window;
    const std::string entries[] = {std::string(kMaxProcessLabelLength, 'L'),
                                   std::string(kMaxProcessLabelLength + 1, 'M'),
                                   std::string(2 * kMaxProcessLabelLength + 1, 'N')};
    for (const std::string& entry : entries)
        window.List().AddString(entry.c_str());
    for (int i = 0; i < static_cast<int>(std::size(entries)); ++i)
    {
        SCOPED_TRACE(testing::Message() << "entry " << i << ", " << entries[i].size() << " characters");
        window.List().SetCurSel(i);
        EXPECT_EQ(SelectedProcessLabel(window.List()), entries[i]);
    }
}
