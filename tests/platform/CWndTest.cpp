// A window attached to a CWnd: its messages reach the object while it is
// attached and never after, whatever properties the window carries; only the
// system's WM_NCDESTROY lets it go; Default
// hands a message on in the character set it came in; and a text read back is
// as long as what was copied, whatever length the window reports.
#include <gtest/gtest.h>

#include "GuardedHeap.h"
#include "ProcessUsage.h"
#include "UserInput.h"
#include "Waits.h"
#include "platform/CWnd.h"
#include "win32/Handle.h"

#include <iterator>
#include <string>

namespace
{

// An ANSI procedure beneath the framework's, as a window subclassed through
// the ...A calls has: the system translates whatever reaches it from a
// Unicode caller, and it records what arrived. Beneath a Unicode procedure
// Wine would show nothing: it calls a plain procedure as it stands, whether
// CallWindowProcA or CallWindowProcW passes the message on, where Windows
// translates for the system's own Unicode procedures too.
WNDPROC g_pfnBelowRecorder = nullptr;
int g_nRecorded = 0;
int g_nNcDestroyRecorded = 0;
std::string g_recordedText; // of the last WM_SETTEXT

LRESULT CALLBACK RecordBelow(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    ++g_nRecorded;
    if (nMessage == WM_NCDESTROY)
        ++g_nNcDestroyRecorded;
    if (nMessage == WM_SETTEXT && lParam != 0)
        g_recordedText = reinterpret_cast<const char*>(lParam);
    return ::CallWindowProcA(g_pfnBelowRecorder, hWnd, nMessage, wParam, lParam);
}

// An object that counts the messages that reach it, in a count that outlives it.
class CountingWnd : public CWnd
{
public:
    explicit CountingWnd(int& rnReached) : m_rnReached(rnReached) {}
    using CWnd::SubclassWindow;

protected:
    BOOL OnWndMsg(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        ++m_rnReached;
        return CWnd::OnWndMsg(nMessage, wParam, lParam, pResult);
    }

private:
    int& m_rnReached;
};

// Reports a text length one more than twice the text's.
WNDPROC g_pfnBelowOverReporter = nullptr;

LRESULT CALLBACK OverReportLength(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    const LRESULT nResult = ::CallWindowProcA(g_pfnBelowOverReporter, hWnd, nMessage, wParam, lParam);
    return nMessage == WM_GETTEXTLENGTH ? nResult * 2 + 1 : nResult;
}

HWND NewPlainWindow()
{
    return ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, ::GetModuleHandleA(nullptr),
                             nullptr);
}

// Plain windows with the recording procedure beneath, destroyed with the fixture.
class AttachedWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_nRecorded = 0;
        g_recordedText.clear();
        m_hWnd = NewPlainWindow();
        m_hOther = NewPlainWindow();
        ASSERT_NE(m_hWnd, nullptr) << "error " << ::GetLastError();
        ASSERT_NE(m_hOther, nullptr) << "error " << ::GetLastError();
        g_pfnBelowRecorder = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordBelow)));
    }
    void TearDown() override
    {
        for (const HWND hWnd : {m_hWnd, m_hOther})
        {
            if (hWnd != nullptr && ::IsWindow(hWnd))
                ::DestroyWindow(hWnd);
        }
    }

    HWND m_hWnd = nullptr;
    HWND m_hOther = nullptr;
};

BOOL CALLBACK CollectProperty(HWND, LPSTR pszName, HANDLE, ULONG_PTR lParam)
{
    // Names that are atoms have no text to show.
    auto* pNames = reinterpret_cast<std::string*>(lParam);
    *pNames += IS_INTRESOURCE(pszName) ? std::string("#atom") : std::string(pszName);
    *pNames += ";";
    return TRUE;
}

// The properties that hWnd carries, as any program on the desktop can list them.
std::string PropertyNames(HWND hWnd)
{
    std::string names;
    ::EnumPropsExA(hWnd, &CollectProperty, reinterpret_cast<LPARAM>(&names));
    return names;
}

// A thread's life with one window: made, attached, reached once, let go of
// and destroyed. 0 when all went so.
DWORD WINAPI AttachLetGoAndEnd(void*)
{
    const HWND hWnd = NewPlainWindow();
    int nReached = 0;
    {
        CountingWnd object(nReached);
        if (hWnd == nullptr || !object.SubclassWindow(hWnd))
            return 1;
        ::SendMessageW(hWnd, WM_NULL, 0, 0);
    }
    ::DestroyWindow(hWnd);
    return nReached == 1 ? 0 : 2;
}

} // namespace

TEST_F(AttachedWindow, ReachesItsObjectOnlyWhileAttachedAndCarriesNothingOfIt)
{
    const std::string propertiesBefore = PropertyNames(m_hWnd);
    int nReached = 0, nOtherReached = 0;
    {
        // No window: nothing attached, nothing left in the map.
        CountingWnd none(nReached);
        EXPECT_FALSE(none.SubclassWindow(nullptr));
        EXPECT_EQ(none.m_hWnd, nullptr);
        EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    }
    CountingWnd other(nOtherReached);
    ASSERT_TRUE(other.SubclassWindow(m_hOther));
    {
        CountingWnd object(nReached);
        ASSERT_TRUE(object.SubclassWindow(m_hWnd));
        EXPECT_EQ(CWnd::FromHandle(m_hWnd), &object);
        EXPECT_EQ(CWnd::FromHandle(m_hOther), &other);
        EXPECT_TRUE(::IsWindowUnicode(m_hWnd)) << "the framework's procedure is an ANSI one";
        // Nothing that another program could read or replace.
        EXPECT_EQ(PropertyNames(m_hWnd), propertiesBefore);

        // A property under any name, the framework's old one among them, is
        // no way into the object: its messages still reach it.
        ::SetPropA(m_hWnd, "Kavoster.CWnd", reinterpret_cast<HANDLE>(0x41414140));
        ::SendMessageW(m_hWnd, WM_NULL, 0, 0);
        EXPECT_EQ(nReached, 1);
        ::RemovePropA(m_hWnd, "Kavoster.CWnd");
    }

    // The object went first: the window has its own procedure back, and its
    // messages go there, not to the object.
    EXPECT_EQ(CWnd::FromHandle(m_hWnd), nullptr);
    EXPECT_EQ(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&RecordBelow));
    const int nRecordedBefore = g_nRecorded;
    ::SendMessageW(m_hWnd, WM_NULL, 0, 0);
    EXPECT_EQ(nReached, 1) << "a message reached an object that is gone";
    EXPECT_EQ(g_nRecorded, nRecordedBefore + 1);

    // The other window went first: its object lets go of it, and its handle
    // names no object any more.
    ::SendMessageW(m_hOther, WM_NULL, 0, 0);
    EXPECT_EQ(nOtherReached, 1);
    ASSERT_TRUE(::DestroyWindow(m_hOther));
    EXPECT_EQ(other.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandle(m_hOther), nullptr);
}

// While a window is attached, a WM_NOTIFY posted to any window of its thread
// is retrieved as WM_NULL (MessageOrigin.h); once the window is
// destroyed, with its object still alive, the thread's other windows get
// what is posted to them as it was posted again.
TEST_F(AttachedWindow, LeavesItsThreadsPostedMessagesAloneOnceItsWindowIsDestroyed)
{
    const auto retrievedAs = [this] {
        ::PostMessageW(m_hOther, WM_NOTIFY, 0, 0x41414140);
        MSG msg{};
        msg.message = WM_QUIT;
        ::PeekMessageW(&msg, m_hOther, 0, 0, PM_REMOVE);
        return msg.message;
    };
    int nReached = 0;
    CountingWnd object(nReached);
    ASSERT_TRUE(object.SubclassWindow(m_hWnd));
    EXPECT_EQ(retrievedAs(), static_cast<UINT>(WM_NULL)) << "while the window is attached";
    ASSERT_TRUE(::DestroyWindow(m_hWnd));
    EXPECT_EQ(object.m_hWnd, nullptr);
    EXPECT_EQ(retrievedAs(), static_cast<UINT>(WM_NOTIFY)) << "once it is destroyed";
}

namespace
{

// On WM_APP destroys the window it names, as a dialog's command ends
// another dialog, and notes whether it did so inside another thread's
// message.
class DestroyingWnd : public CWnd
{
public:
    explicit DestroyingWnd(HWND hVictim) : m_hVictim(hVictim) {}
    using CWnd::SubclassWindow;
    DWORD m_dwInSend = ISMEX_NOSEND;

protected:
    BOOL OnWndMsg(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (nMessage != WM_APP)
            return CWnd::OnWndMsg(nMessage, wParam, lParam, pResult);
        m_dwInSend = ::InSendMessageEx(nullptr);
        ::DestroyWindow(m_hVictim);
        *pResult = 0;
        return TRUE;
    }

private:
    HWND m_hVictim;
};

} // namespace

// The system sends WM_NCDESTROY from DestroyWindow, on the window's own
// thread, once it has hidden the window and destroyed its children; also
// while that thread handles another thread's message, as when a click that
// another program sends ends a dialog. Any other (sent by another thread, as
// another program can; or to a window still shown, or that still has a
// child) reaches neither the object's map nor the window's own procedure,
// and the object keeps its window, which the system's own still takes from
// it.
TEST(CWnd, OnlyTheSystemsWmNcDestroyLetsTheWindowGo)
{
    enum class From { AnotherThread, ItsOwnThread, DestroyWindow, DestroyWindowInAnotherThreadsMessage };
    const struct
    {
        const char* pszName;
        From from;
        bool bVisible;
        bool bChild;
    } cases[] = {
        {"sent by another thread to a shown window with a child", From::AnotherThread, true, true},
        {"sent by another thread to a hidden window without children", From::AnotherThread, false, false},
        {"sent by its own thread to a shown window without children", From::ItsOwnThread, true, false},
        {"sent by its own thread to a hidden window with a child", From::ItsOwnThread, false, true},
        {"DestroyWindow on a shown window with a child", From::DestroyWindow, true, true},
        {"DestroyWindow on a hidden window without children", From::DestroyWindow, false, false},
        {"DestroyWindow while the thread handles another thread's message", From::DestroyWindowInAnotherThreadsMessage,
         true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        const HWND hWnd = NewPlainWindow();
        ASSERT_NE(hWnd, nullptr) << "error " << ::GetLastError();
        g_pfnBelowRecorder = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordBelow)));
        if (c.bVisible)
            ::ShowWindow(hWnd, SW_SHOWNA);
        if (c.bChild)
        {
            ASSERT_NE(::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hWnd, nullptr,
                                        ::GetModuleHandleA(nullptr), nullptr),
                      nullptr);
        }
        int nReached = 0;
        CountingWnd object(nReached);
        ASSERT_TRUE(object.SubclassWindow(hWnd));
        g_nNcDestroyRecorded = 0;
        switch (c.from)
        {
        case From::AnotherThread:
            EXPECT_TRUE(SentMessage(hWnd, WM_NCDESTROY, 0, 0).ReturnedWhileThisThreadAnswers());
            break;
        case From::ItsOwnThread: ::SendMessageW(hWnd, WM_NCDESTROY, 0, 0); break;
        case From::DestroyWindow: ASSERT_TRUE(::DestroyWindow(hWnd)); break;
        case From::DestroyWindowInAnotherThreadsMessage: {
            const HWND hCommand = NewPlainWindow();
            ASSERT_NE(hCommand, nullptr) << "error " << ::GetLastError();
            DestroyingWnd command(hWnd);
            ASSERT_TRUE(command.SubclassWindow(hCommand));
            EXPECT_TRUE(SentMessage(hCommand, WM_APP, 0, 0).ReturnedWhileThisThreadAnswers());
            EXPECT_NE(command.m_dwInSend, static_cast<DWORD>(ISMEX_NOSEND)) << "not inside the other thread's message";
            ::DestroyWindow(hCommand);
            break;
        }
        }
        const bool bDestroyed = c.from == From::DestroyWindow || c.from == From::DestroyWindowInAnotherThreadsMessage;
        EXPECT_EQ(g_nNcDestroyRecorded, bDestroyed ? 1 : 0) << "times the window's own procedure got it";
        if (bDestroyed)
        {
            EXPECT_EQ(object.m_hWnd, nullptr);
            EXPECT_EQ(CWnd::FromHandle(hWnd), nullptr);
            continue;
        }
        EXPECT_EQ(nReached, 0) << "the map saw it";
        EXPECT_EQ(object.m_hWnd, hWnd);
        EXPECT_EQ(CWnd::FromHandle(hWnd), &object);
        ::SendMessageW(hWnd, WM_NULL, 0, 0);
        EXPECT_EQ(nReached, 1) << "the object no longer gets the window's messages";
        ASSERT_TRUE(::DestroyWindow(hWnd));
        EXPECT_EQ(g_nNcDestroyRecorded, 1);
        EXPECT_EQ(object.m_hWnd, nullptr) << "the system's own did not take the window from the object";
    }
}

// A second object attached over the first takes the window over: it gets the
// messages, Default still reaches the window's own procedure, and the window
// stays the second's when the first lets go, until the second does.
TEST_F(AttachedWindow, ASecondObjectTakesTheWindowOverAndKeepsItWhenTheFirstLetsGo)
{
    int nFirst = 0, nSecond = 0;
    {
        CountingWnd second(nSecond);
        {
            CountingWnd first(nFirst);
            ASSERT_TRUE(first.SubclassWindow(m_hWnd));
            ASSERT_TRUE(second.SubclassWindow(m_hWnd));
            EXPECT_EQ(CWnd::FromHandle(m_hWnd), &second);
            ::SendMessageW(m_hWnd, WM_NULL, 0, 0);
            EXPECT_EQ(nSecond, 1);
            EXPECT_EQ(g_nRecorded, 1) << "Default did not reach the window's own procedure once";
        }
        EXPECT_EQ(CWnd::FromHandle(m_hWnd), &second) << "the first object took the second's entry with it";
        ::SendMessageW(m_hWnd, WM_NULL, 0, 0);
        EXPECT_EQ(nSecond, 2);
        EXPECT_EQ(g_nRecorded, 2);
        EXPECT_EQ(nFirst, 0) << "a message reached the object that was taken over";
    }
    EXPECT_EQ(CWnd::FromHandle(m_hWnd), nullptr);
    EXPECT_EQ(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&RecordBelow));
}

// A thread that attached and let go of its windows keeps nothing of the map
// once it has ended: its list goes with its last window. Counted from a
// second round, after whatever the system sets up for a thread's first
// window once in a process.
TEST(CWnd, AThreadThatLetGoOfItsWindowsLeavesNothingOfTheMapBehind)
{
    const auto round = [] {
        const ThreadHandle thread(::CreateThread(nullptr, 0, &AttachLetGoAndEnd, nullptr, 0, nullptr));
        DWORD dwExit = 3;
        return thread && ::WaitForSingleObject(thread.get(), kWaitBoundMs) == WAIT_OBJECT_0 &&
               ::GetExitCodeThread(thread.get(), &dwExit) && dwExit == 0;
    };
    ASSERT_TRUE(round()) << "the first round did not attach, reach and end";
    const size_t nBefore = CountHeapBlocks();
    ASSERT_TRUE(round()) << "the second round did not attach, reach and end";
    EXPECT_EQ(CountHeapBlocks(), nBefore);
}

TEST_F(AttachedWindow, DefaultHandsTheMessageOnInTheCharacterSetItCameIn)
{
    // What the ANSI procedure beneath must get of each text: the system's
    // own conversion to the ANSI code page. The Cyrillic word is itself on
    // 1251, question marks on 1252, double-byte characters on 932; a text
    // handed on in the wrong set arrives as its first letter, or as bytes
    // of UTF-16 read as ANSI.
    const struct
    {
        const char* pszCase;
        const wchar_t* pszText;
    } cases[] = {
        {"ASCII", L"Kavoster"},
        {"Cyrillic", L"\x041F\x0440\x043E\x0432\x0435\x0440\x043A\x0430"},
    };
    int nReached = 0;
    CountingWnd object(nReached);
    ASSERT_TRUE(object.SubclassWindow(m_hWnd));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        char szAnsi[64] = {};
        ::WideCharToMultiByte(CP_ACP, 0, c.pszText, -1, szAnsi, sizeof szAnsi, nullptr, nullptr);

        // In Unicode from the sender.
        ::SendMessageW(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.pszText));
        EXPECT_EQ(g_recordedText, szAnsi);
        // The window keeps what its ANSI procedure got, and gives it back
        // to a Unicode caller in Unicode.
        wchar_t szKept[64] = {}, szBack[64] = {};
        ::MultiByteToWideChar(CP_ACP, 0, szAnsi, -1, szKept, 64);
        ::SendMessageW(m_hWnd, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(szBack));
        EXPECT_EQ(std::wstring(szBack), std::wstring(szKept));

        // In ANSI from the sender: the system turned it into Unicode for
        // the framework's procedure, and back for the one beneath.
        g_recordedText.clear();
        ::SendMessageA(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(szAnsi));
        EXPECT_EQ(g_recordedText, szAnsi);
    }
    EXPECT_GE(nReached, 3 * static_cast<int>(std::size(cases))) << "the messages went around the object";
}

TEST(CWnd, GetDlgItemTextGivesTheTextAsCopiedWhateverLengthTheControlReports)
{
    // Windows may report a Unicode control's ANSI length above its text when
    // the code page is a double-byte one; Wine reports it exactly. An ANSI
    // procedure over the edit reports it above the text on every system.
    constexpr int kEditId = 100;
    const HWND hParent = NewPlainWindow();
    ASSERT_NE(hParent, nullptr);
    const HWND hEdit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 80, 20, hParent,
                                         reinterpret_cast<HMENU>(kEditId), ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hEdit, nullptr);
    g_pfnBelowOverReporter = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OverReportLength)));

    CWnd parent;
    parent.m_hWnd = hParent;
    const unsigned nOverrunsBefore = GuardedHeapOverruns();
    for (const std::string& text : {std::string(), std::string("0x00400000"), std::string(300, 'x')})
    {
        SCOPED_TRACE(text.size());
        ::SetWindowTextA(hEdit, text.c_str());
        ASSERT_GT(::GetWindowTextLengthA(hEdit), static_cast<int>(text.size())) << "the length was not reported over";
        CString read = "sentinel";
        EXPECT_EQ(parent.GetDlgItemText(kEditId, read), static_cast<int>(text.size()));
        EXPECT_EQ(read.GetLength(), static_cast<int>(text.size()));
        EXPECT_STREQ(read, text.c_str());
    }
    EXPECT_EQ(GuardedHeapOverruns(), nOverrunsBefore) << "a buffer of " << GuardedHeapLastOverrunSize() << " bytes";
    parent.m_hWnd = nullptr;
    ::DestroyWindow(hParent);
}
