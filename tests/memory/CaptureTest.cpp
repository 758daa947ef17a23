#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "DirectRead.h"
#include "ProcessUsage.h"
#include "ProgramTexts.h"
#include "TargetLayout.h"
#include "TargetProcess.h"
#include "WineOrWindows.h"
#include "memory/Capture.h"
#include "memory/GuardPage.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

using Texts = std::vector<std::string>;
using namespace TargetLayout;

class CaptureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_target.IsReady()) << m_target.Failure();
        // A thread's first SCOPED_TRACE makes GoogleTest open handles of its
        // own, which it keeps: let that happen before a test counts handles.
        SCOPED_TRACE("before counting");
    }

    CapturedBlock Capture(uint32_t base, uint32_t size)
    {
        return CaptureMemory(m_target.EntryText().c_str(), HexText(base).c_str(), HexText(size).c_str(), m_status);
    }

    // Whether the block holds exactly the helper's bytes over the range.
    static bool HoldsThePattern(const CapturedBlock& block, const Range& range)
    {
        const std::vector<unsigned char> expected = PatternOver(range.nBase, range.nSize);
        return block.m_nCount == range.nSize && std::equal(expected.begin(), expected.end(), block.m_pData.get());
    }

    TargetProcess m_target;
    RecordingStatus m_status;
};

TEST_F(CaptureTest, ReadableRangeGivesItsExactBytesAndReportsOpenThenDone)
{
    const Range ranges[] = {
        {"the pattern block", kPatternBase, kPatternSize},
        {"inside it", kPatternBase + 0x123, 0x777},
        {"its last byte", kPatternBase + kPatternSize - 1, 1},
        {"the no-access block's first page", kNoAccessBlockBase, kPageSize},
    };
    for (const Range& range : ranges)
    {
        SCOPED_TRACE(testing::Message() << range.pszName << ", " << HexText(range.nBase) << " size "
                                        << HexText(range.nSize));
        m_status.m_texts.clear();
        const CapturedBlock block = Capture(range.nBase, range.nSize);
        EXPECT_EQ(m_status.m_texts, (Texts{kOpeningProcess, kDumpDone}));
        ASSERT_TRUE(block);
        ASSERT_EQ(block.m_nCount, range.nSize);
        EXPECT_TRUE(HoldsThePattern(block, range)) << "bytes differing from the target's";
    }
}

TEST_F(CaptureTest, RangeRunningIntoUnallocatedMemoryFailsWholeWithTheReadsOwnErrorText)
{
    const Range ranges[] = {
        {"across the pattern block's end", kPatternBase + kPatternSize - 0x10, 0x20},
        {"its last byte and the next", kPatternBase + kPatternSize - 1, 2},
        {"the block and one byte more", kPatternBase, kPatternSize + 1},
        {"the byte after it", kPatternBase + kPatternSize, 1},
        {"16 MiB from its start", kPatternBase, 0x01000000},
    };
    const uint32_t nBlockEnd = kPatternBase + kPatternSize;
    const bool bWine = RunsOnWine();
    for (const Range& range : ranges)
    {
        SCOPED_TRACE(testing::Message() << range.pszName << ", " << HexText(range.nBase) << " size "
                                        << HexText(range.nSize));
        const DirectRead direct = ReadDirectly(m_target.Id(), range.nBase, range.nSize);
        ASSERT_FALSE(direct.m_bOk) << "the fixture's range should not be readable";
        // Where the two differ: Wine fails the read with ERROR_NOACCESS and
        // reports 0 bytes read; Windows fails it with ERROR_PARTIAL_COPY and
        // reports the part it read, which lies within the block.
        const uint32_t cbReadable = range.nBase < nBlockEnd ? std::min(range.nSize, nBlockEnd - range.nBase) : 0;
        if (bWine)
        {
            EXPECT_EQ(direct.m_dwError, static_cast<DWORD>(ERROR_NOACCESS));
            EXPECT_EQ(direct.m_cbRead, 0u);
        }
        else
        {
            EXPECT_EQ(direct.m_dwError, static_cast<DWORD>(ERROR_PARTIAL_COPY));
            EXPECT_LE(direct.m_cbRead, cbReadable);
        }

        m_status.m_texts.clear();
        const CapturedBlock block = Capture(range.nBase, range.nSize);
        EXPECT_EQ(m_status.m_texts, (Texts{kOpeningProcess, ReadErrorStatus(direct.m_dwError)}));
        EXPECT_FALSE(block);
        EXPECT_EQ(block.m_nCount, 0u);
    }
    // The system's text goes in untrimmed, line end and all, in the user's
    // language: Wine's English words are known here.
    if (bWine && SystemTextsAreEnglish())
    {
        EXPECT_EQ(ReadErrorStatus(ERROR_NOACCESS), kReadFailedHead + std::string("No access to memory location.\r\n"));
    }
    const std::string text = SystemText(bWine ? ERROR_NOACCESS : ERROR_PARTIAL_COPY);
    EXPECT_TRUE(text.size() > 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) << text;
}

// A read that fails as Windows fails a range it can read only in part: the
// part is in the buffer, its count reported, and the error is 299. Under Wine
// a failed read always reports 0 bytes, so the system's own read cannot give
// this case here.
SIZE_T s_cbPartRead = 0;

BOOL WINAPI ReadOnlyPart(HANDLE hProcess, LPCVOID pBase, LPVOID pBuffer, SIZE_T nSize, SIZE_T* pcbRead)
{
    const SIZE_T cbPart = std::min(s_cbPartRead, nSize);
    SIZE_T cbDone = 0;
    if (!ReadProcessMemory(hProcess, pBase, pBuffer, cbPart, &cbDone))
        cbDone = 0;
    *pcbRead = cbDone;
    SetLastError(ERROR_PARTIAL_COPY);
    return FALSE;
}

TEST_F(CaptureTest, ReadThatFailsAfterPartOfTheRangeFailsWholeWhateverCountItReports)
{
    // The status holds the system's own text for error 299, line end and
    // all, in the language of the code page; under Wine:
    //   1252: "Read/WriteProcessMemory partially completed."
    //   1251: "Read/WriteProcessMemory выполнено частично."
    //   932:  "ReadProcessMemory または WriteProcessMemory は部分的に完了しました。"
    // On Windows, its own words in the user's language.
    const std::string failed = ReadErrorStatus(ERROR_PARTIAL_COPY);
    ASSERT_GT(failed.size(), std::strlen(kReadFailedHead)) << "the system has no text for error 299";
    const SIZE_T counts[] = {0, 1, kPageSize / 2, kPageSize - 1, kPageSize};
    for (const SIZE_T cbPart : counts)
    {
        SCOPED_TRACE(testing::Message() << cbPart << " of " << kPageSize << " bytes read");
        s_cbPartRead = cbPart;
        m_status.m_texts.clear();
        const CapturedBlock block = CaptureMemory(m_target.EntryText().c_str(), HexText(kPatternBase).c_str(),
                                                  HexText(kPageSize).c_str(), m_status, &ReadOnlyPart);
        EXPECT_EQ(m_status.m_texts, (Texts{kOpeningProcess, failed}));
        EXPECT_FALSE(block);
        EXPECT_EQ(block.m_nCount, 0u);
    }
}

// Forwards to the system's read and counts the calls: a range with a guard
// page must never reach the read, which on Windows spends the guard.
int s_nReads = 0;

BOOL WINAPI CountedRead(HANDLE hProcess, LPCVOID pBase, LPVOID pBuffer, SIZE_T nSize, SIZE_T* pcbRead)
{
    ++s_nReads;
    return ReadProcessMemory(hProcess, pBase, pBuffer, nSize, pcbRead);
}

// Windows' read of such a range fails with error 299 and clears the page's
// guard; Wine's reads through it and leaves it guarded. So a capture that
// read the range shows under Wine as "Dump complite..." and a call of the
// read step; on Windows as that call and the page no longer guarded, under
// the very status that the refusal gives.
TEST_F(CaptureTest, RangeHoldingAGuardPageFailsAsWindowsReadOfItUnreadAndThePageStaysGuarded)
{
    ASSERT_TRUE(m_target.IsGuarded(kGuardPage)) << "the fixture's guard page";
    const Range ranges[] = {
        {"the guard page", kGuardPage, kPageSize, true},
        {"the whole block", kGuardBlockBase, kGuardBlockSize, true},
        {"from the page below the block", kGuardBlockBase - kPageSize, 3 * kPageSize, true},
        {"its first byte alone", kGuardPage, 1, true},
        {"its last byte alone", kGuardPage + kPageSize - 1, 1, true},
        {"the page before and its first byte", kGuardBlockBase, kPageSize + 1, true},
        {"its last byte and the page after", kGuardPage + kPageSize - 1, kPageSize + 1, true},
        {"it, the page after and reserved pages", kGuardPage, 4 * kPageSize, true},
        {"the page before, up to it", kGuardBlockBase, kPageSize},
        {"the page after, from its end", kGuardPage + kPageSize, kPageSize},
        {"no bytes at it", kGuardPage, 0},
    };
    const std::string refused = ReadErrorStatus(ERROR_PARTIAL_COPY);
    ASSERT_GT(refused.size(), std::strlen(kReadFailedHead)) << "the system has no text for error 299";
    for (const Range& range : ranges)
    {
        SCOPED_TRACE(range.pszName);
        s_nReads = 0;
        m_status.m_texts.clear();
        const CapturedBlock block = CaptureMemory(m_target.EntryText().c_str(), HexText(range.nBase).c_str(),
                                                  HexText(range.nSize).c_str(), m_status, &CountedRead);
        EXPECT_TRUE(m_target.IsGuarded(kGuardPage));
        if (range.bHoldsGuardPage)
        {
            EXPECT_EQ(m_status.m_texts, (Texts{kOpeningProcess, refused}));
            EXPECT_FALSE(block);
            EXPECT_EQ(block.m_nCount, 0u);
            EXPECT_EQ(s_nReads, 0);
            continue;
        }
        EXPECT_EQ(m_status.m_texts, (Texts{kOpeningProcess, kDumpDone}));
        EXPECT_EQ(s_nReads, 1);
        ASSERT_TRUE(block);
        ASSERT_EQ(block.m_nCount, range.nSize);
        EXPECT_TRUE(HoldsThePattern(block, range)) << "bytes differing from the target's";
    }
}

// A range from the block's pages to the top of the address space: the region
// queries past the user address space fail (error 87 at 0xFFFF0000), and the
// guard page found before them still refuses the range. On 32-bit Windows the
// read of such a range fails before it starts; a 32-bit program's read on
// 64-bit Windows is checked against the 64-bit limit, so the copy would start
// and spend the guard. Asked of the check itself: the capture could not take
// a buffer of nearly 3 GiB first.
TEST_F(CaptureTest, GuardPageBeforeTheTopOfTheAddressSpaceRefusesTheRangeWhateverTheLaterQueriesGive)
{
    ASSERT_TRUE(m_target.IsGuarded(kGuardPage)) << "the fixture's guard page";
    MEMORY_BASIC_INFORMATION region;
    ::SetLastError(NO_ERROR);
    EXPECT_EQ(
        ::VirtualQueryEx(m_target.Handle(), reinterpret_cast<LPCVOID>(uintptr_t{0xFFFF0000}), &region, sizeof(region)),
        0u)
        << "the fixture's range should run past what the regions can be asked of";
    std::printf("the region query at 0xFFFF0000 fails with error %lu\n", ::GetLastError());

    const Range ranges[] = {
        {"the page before, the guard page, on to 0xFFFFFFFF", kGuardBlockBase, 0u - kGuardBlockBase, true},
        {"the guard page on to 0xFFFFFFFF", kGuardPage, 0u - kGuardPage, true},
        {"the page after it on to 0xFFFFFFFF", kGuardPage + kPageSize, 0u - (kGuardPage + kPageSize)},
    };
    for (const Range& range : ranges)
    {
        SCOPED_TRACE(range.pszName);
        EXPECT_EQ(RangeHoldsGuardPage(m_target.Id(), range.nBase, range.nSize), range.bHoldsGuardPage);
    }
    EXPECT_TRUE(m_target.IsGuarded(kGuardPage));
}

// What the capture spares the page, and where its error comes from. On
// Windows the system's own read of a range with a guard page fails with 299,
// the error the capture reports, and leaves the page unguarded. Under Wine it
// reads the page's bytes and leaves it guarded: there only the status shows
// that a capture read such a range.
TEST_F(CaptureTest, SystemsOwnReadOfAGuardPageSpendsItOnWindowsAndNotUnderWine)
{
    ASSERT_TRUE(m_target.IsGuarded(kGuardPage)) << "the fixture's guard page";
    const DirectRead direct = ReadDirectly(m_target.Id(), kGuardBlockBase, kGuardBlockSize);
    if (RunsOnWine())
    {
        std::printf("Wine %s: the read goes through the guard page\n", WineVersion());
        EXPECT_TRUE(direct.m_bOk) << "error " << direct.m_dwError;
        EXPECT_TRUE(m_target.IsGuarded(kGuardPage));
        return;
    }
    std::printf("Windows: the read fails at the guard page\n");
    EXPECT_FALSE(direct.m_bOk);
    EXPECT_EQ(direct.m_dwError, DWORD{ERROR_PARTIAL_COPY});
    EXPECT_FALSE(m_target.IsGuarded(kGuardPage));
}

// Where the outcome is the system's to decide (a no-access page, zero bytes,
// the image header at the default base, reserved pages, a range that wraps
// past 4 GiB), the capture gives what one read of the system gives: the same
// bytes, or the same error.
TEST_F(CaptureTest, OutcomeFollowsTheSystemsOwnReadOfTheRange)
{
    const Range ranges[] = {
        {"across the no-access page", kNoAccessBlockBase, kNoAccessBlockSize},
        {"the no-access page alone", kNoAccessPage, kPageSize},
        {"zero bytes in the block", kPatternBase, 0},
        {"zero bytes where nothing is allocated", kPatternBase + kPatternSize, 0},
        {"the main dialog's default range", 0x00400000, 0x00001000},
        {"into the reserved pages after a block", kNoAccessBlockBase + 2 * kPageSize, 2 * kPageSize},
        {"from the last page below 4 GiB past its end", 0xFFFFF000, 2 * kPageSize},
    };
    for (const Range& range : ranges)
    {
        SCOPED_TRACE(range.pszName);
        const DirectRead direct = ReadDirectly(m_target.Id(), range.nBase, range.nSize);
        m_status.m_texts.clear();
        const CapturedBlock block = Capture(range.nBase, range.nSize);
        if (!direct.m_bOk)
        {
            EXPECT_EQ(m_status.m_texts, (Texts{kOpeningProcess, ReadErrorStatus(direct.m_dwError)}));
            EXPECT_FALSE(block);
            continue;
        }
        EXPECT_EQ(m_status.m_texts, (Texts{kOpeningProcess, kDumpDone}));
        ASSERT_TRUE(block);
        ASSERT_EQ(block.m_nCount, range.nSize);
        EXPECT_TRUE(std::equal(direct.m_bytes.begin(), direct.m_bytes.end(), block.m_pData.get()));
    }
}

TEST_F(CaptureTest, SizeNoBufferCanHoldReportsOutOfMemoryAfterOpening)
{
    const CapturedBlock block = Capture(kPatternBase, 0xFFFFFFFF);
    EXPECT_EQ(m_status.m_texts, (Texts{kOpeningProcess, kOutOfMemory}));
    EXPECT_FALSE(block);
    EXPECT_EQ(block.m_nCount, 0u);
}

TEST_F(CaptureTest, OnlyTheIdentifierAtTheHeadOfTheEntryCounts)
{
    char szBare[16];
    std::snprintf(szBare, sizeof(szBare), "0x%lX", m_target.Id());
    const std::string entries[] = {
        m_target.EntryText(),
        szBare,
        EntryText(m_target.Id(), "some other name.exe"),
    };
    for (size_t i = 0; i < std::size(entries); ++i)
    {
        SCOPED_TRACE(testing::Message() << "entry " << i << ": \"" << entries[i] << "\"");
        m_status.m_texts.clear();
        const CapturedBlock block = CaptureMemory(entries[i].c_str(), HexText(kPatternBase).c_str(), "0x10", m_status);
        EXPECT_TRUE(block);
        EXPECT_EQ(m_status.m_texts, (Texts{kOpeningProcess, kDumpDone}));
    }
}

TEST_F(CaptureTest, TextsThatDoNotParseEndSilently)
{
    const std::string entry = m_target.EntryText();
    const std::string base = HexText(kPatternBase);
    const struct
    {
        const char* m_pszEntry;
        const char* m_pszBase;
        const char* m_pszSize;
    } cases[] = {
        {"", base.c_str(), "0x10"},
        {"- kav_target.exe", base.c_str(), "0x10"},
        {"0X00000001 - a.exe", base.c_str(), "0x10"},
        {entry.c_str(), "", "0x10"},
        {entry.c_str(), "10000000", "0x10"},
        {entry.c_str(), "0xg1", "0x10"},
        {entry.c_str(), base.c_str(), ""},
        {entry.c_str(), base.c_str(), "0x"},
        {entry.c_str(), base.c_str(), " 0x10"},
    };
    const unsigned nHandlesBefore = CountOpenHandles();
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(testing::Message() << "case " << i << ": \"" << cases[i].m_pszEntry << "\", \""
                                        << cases[i].m_pszBase << "\", \"" << cases[i].m_pszSize << "\"");
        const CapturedBlock block =
            CaptureMemory(cases[i].m_pszEntry, cases[i].m_pszBase, cases[i].m_pszSize, m_status);
        EXPECT_FALSE(block);
        EXPECT_EQ(block.m_nCount, 0u);
        EXPECT_EQ(m_status.m_texts, Texts{});
    }
    EXPECT_EQ(CountOpenHandles(), nHandlesBefore);
}

TEST(CaptureOfEndedProcess, ReportsThatTheProcessCannotBeOpened)
{
    std::string failure;
    const DWORD processId = EndedProcessId(failure);
    ASSERT_NE(processId, 0u) << failure;

    RecordingStatus status;
    const CapturedBlock block = CaptureMemory(HexText(processId).c_str(), "0x00400000", "0x00001000", status);
    EXPECT_EQ(status.m_texts, Texts{kCannotOpen});
    EXPECT_FALSE(block);
}

// Every path closes what it opened and frees what it allocated: a leaked
// handle shows in the count, a leaked 16 MiB buffer in the committed memory.
TEST_F(CaptureTest, RepeatedCapturesOnEveryPathLeaveNothingBehind)
{
    std::string failure;
    const DWORD endedId = EndedProcessId(failure);
    ASSERT_NE(endedId, 0u) << failure;
    const std::string entry = m_target.EntryText();
    const std::string base = HexText(kPatternBase);
    const std::string pastEnd = HexText(0x01000000);
    // The read's own error, which differs between Wine and Windows.
    const std::string pastEndFailed = ReadErrorStatus(ReadDirectly(m_target.Id(), kPatternBase, 0x01000000).m_dwError);
    const std::string ended = HexText(endedId);
    const struct
    {
        const char* m_pszEntry;
        const char* m_pszSize;
        Texts m_texts;
    } paths[] = {
        {entry.c_str(), "0x1000", {kOpeningProcess, kDumpDone}},
        {entry.c_str(), pastEnd.c_str(), {kOpeningProcess, pastEndFailed}},
        {entry.c_str(), "0xFFFFFFFF", {kOpeningProcess, kOutOfMemory}},
        {entry.c_str(), "0x", {}},
        {ended.c_str(), "0x10", {kCannotOpen}},
    };

    const unsigned nHandlesBefore = CountOpenHandles();
    const uint64_t cbCommittedBefore = CommittedPrivateBytes();
    for (int round = 0; round < 25; ++round)
    {
        for (size_t i = 0; i < std::size(paths); ++i)
        {
            SCOPED_TRACE(testing::Message() << "round " << round << ", path " << i << ": size " << paths[i].m_pszSize);
            m_status.m_texts.clear();
            const CapturedBlock block = CaptureMemory(paths[i].m_pszEntry, base.c_str(), paths[i].m_pszSize, m_status);
            ASSERT_EQ(m_status.m_texts, paths[i].m_texts);
            ASSERT_EQ(static_cast<bool>(block), i == 0);
        }
    }
    EXPECT_EQ(CountOpenHandles(), nHandlesBefore);
    // The test's own strings may grow the heap a little; one lost buffer is 16 MiB.
    const int64_t cbGrowth = static_cast<int64_t>(CommittedPrivateBytes() - cbCommittedBefore);
    EXPECT_LT(cbGrowth, 0x400000) << "committed before: " << cbCommittedBefore;
}

} // namespace
