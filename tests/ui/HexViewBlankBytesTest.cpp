// The blank-byte table as the program builds it from what the system says of
// each byte, held to the tables that HexPageReference.h states (and the host
// build checks the page text with), for each code page by its number: no
// locale is needed for a code page's table. The ANSI code page's own table
// is the one the run's locale gives, built once whichever thread asks first.
#include <gtest/gtest.h>

#include "HexPageReference.h"
#include "Waits.h"
#include "WineOrWindows.h"
#include "ui/HexViewBlankBytes.h"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// The bytes flagged in a table, as spans, so that a failure reads as one.
std::string Spans(const HexBlankBytes& blankBytes)
{
    std::string text;
    for (unsigned value = 0; value < blankBytes.size();)
    {
        if (!blankBytes[value])
        {
            ++value;
            continue;
        }
        const unsigned first = value;
        while (value < blankBytes.size() && blankBytes[value])
            ++value;
        char span[16];
        wsprintfA(span, first == value - 1 ? "%02X " : "%02X-%02X ", first, value - 1);
        text += span;
    }
    return text;
}

TEST(HexViewBlankBytes, BuildsTheStatedTableOfEachCodePage)
{
    for (const auto& stated : hex_page_reference::kCodePageBlanks)
    {
        SCOPED_TRACE(testing::Message() << "code page " << stated.nCodePage);
        CPINFO info{};
        ASSERT_TRUE(::GetCPInfo(stated.nCodePage, &info)) << "the system lacks the code page";
        EXPECT_EQ(Spans(BlankBytesOfCodePage(stated.nCodePage)), Spans(stated.blankBytes));
    }
    // A code page the system does not know blanks nothing more.
    EXPECT_EQ(Spans(BlankBytesOfCodePage(12345)), "");
}

// The one place the systems part on the way to the same table: a byte that
// a single-byte code page leaves undefined. Both convert it, without
// MB_ERR_INVALID_CHARS, to a private-use character (0xDB of 874 to U+F8C1);
// Wine (8 and 10) refuses it under the flag, where Windows' own tables give
// it that character. The builder blanks both.
TEST(HexViewBlankBytes, AnUndefinedByteIsBlankWhetherRefusedOrPrivateUse)
{
    const char byte = '\xDB';
    wchar_t converted[2] = {};
    ASSERT_EQ(::MultiByteToWideChar(874, 0, &byte, 1, converted, 2), 1);
    EXPECT_EQ(converted[0], 0xF8C1);
    const int nStrict = ::MultiByteToWideChar(874, MB_ERR_INVALID_CHARS, &byte, 1, converted, 2);
    if (RunsOnWine())
        EXPECT_EQ(nStrict, 0) << "Wine refuses the undefined byte";
    else
        EXPECT_TRUE(nStrict == 0 || (nStrict == 1 && converted[0] == 0xF8C1)) << "Windows: refused or private use";
    EXPECT_TRUE(BlankBytesOfCodePage(874)[0xDB]);
}

// One thread's ask, released with the others: it keeps the table as it found
// it, at once. The threads spin until they are released rather than wait on
// an event, which Wine's server wakes one after the other, slower than the
// first ask builds the table.
struct Race
{
    LONG nReady;
    LONG bGo;
};

struct Ask
{
    Race* pRace;
    const HexBlankBytes* pTable;
    HexBlankBytes seen;
};

DWORD WINAPI AskForTheAnsiTable(LPVOID pParameter)
{
    auto* pAsk = static_cast<Ask*>(pParameter);
    ::InterlockedIncrement(&pAsk->pRace->nReady);
    const DWORD start = ::GetTickCount();
    while (::InterlockedCompareExchange(&pAsk->pRace->bGo, 1, 1) == 0 && ::GetTickCount() - start < kWaitBoundMs)
        YieldProcessor();
    pAsk->pTable = &AnsiBlankBytes();
    pAsk->seen = *pAsk->pTable;
    return 0;
}

// Its own run (ui_blank_table_first_ask) makes these the first asks of the
// process, whatever order the other tests are in; in ui_hexview's run it
// holds the table alone.
TEST(HexViewBlankBytes, TheAnsiTableIsTheRunsCodePagesBuiltOnce)
{
    // The run names its code page, so that a locale the machine lacks (Wine
    // then falls back to 1252) fails here rather than passing as 1252.
    if (const char* pszNamed = std::getenv("KAV_CODE_PAGE"))
    {
        ASSERT_EQ(::GetACP(), static_cast<UINT>(std::atoi(pszNamed))) << "the run's locale gave another code page";
    }

    // Threads asking at once: each gets the one table, whole, never one still
    // being built.
    constexpr int kThreads = 32;
    Race race{0, 0};
    Ask asks[kThreads] = {};
    std::vector<HANDLE> threads;
    for (Ask& ask : asks)
    {
        ask.pRace = &race;
        const HANDLE hThread = ::CreateThread(nullptr, 0, AskForTheAnsiTable, &ask, 0, nullptr);
        if (hThread == nullptr)
            break;
        threads.push_back(hThread);
    }
    const auto nStarted = static_cast<LONG>(threads.size());
    EXPECT_TRUE(WaitFor([&] { return ::InterlockedCompareExchange(&race.nReady, 0, 0) == nStarted; }))
        << "not every thread came to the start";
    ::InterlockedExchange(&race.bGo, 1);
    EXPECT_EQ(::WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, kWaitBoundMs),
              WAIT_OBJECT_0);
    for (const HANDLE hThread : threads)
        ::CloseHandle(hThread);
    ASSERT_EQ(nStarted, kThreads) << "CreateThread failed: " << ::GetLastError();
    const HexBlankBytes built = BlankBytesOfCodePage(::GetACP());
    for (int i = 0; i < kThreads; ++i)
    {
        EXPECT_EQ(asks[i].pTable, &AnsiBlankBytes()) << "thread " << i;
        EXPECT_EQ(Spans(asks[i].seen), Spans(built)) << "thread " << i;
    }
    if (const HexBlankBytes* pStated = hex_page_reference::StatedBlankBytes(::GetACP()))
    {
        EXPECT_EQ(Spans(AnsiBlankBytes()), Spans(*pStated));
    }
}

} // namespace
