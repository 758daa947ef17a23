// The dump file writer against real files: what ends up in the file, and
// what is left when the file cannot be written.
#include <gtest/gtest.h>

#include "ProcessUsage.h"
#include "ScopedSettings.h"
#include "TestFiles.h"
#include "WineOrWindows.h"
#include "memory/DumpFile.h"
#include "memory/ViewCopy.h"
#include "win32/Handle.h"

#include <windows.h>
#include <winioctl.h>

#include <algorithm>

namespace
{

constexpr uint32_t kMiB = 1u << 20;

// Compares without printing megabytes of bytes: the size, then the first
// offset that differs.
::testing::AssertionResult SameBytes(const std::optional<Bytes>& actual, const Bytes& expected)
{
    if (!actual)
        return ::testing::AssertionFailure() << "the file is missing";
    if (actual->size() != expected.size())
        return ::testing::AssertionFailure()
               << "the file holds " << actual->size() << " bytes, expected " << expected.size();
    const auto mismatch = std::mismatch(actual->begin(), actual->end(), expected.begin());
    if (mismatch.first != actual->end())
        return ::testing::AssertionFailure() << "byte " << (mismatch.first - actual->begin()) << " is "
                                             << int{*mismatch.first} << ", expected " << int{*mismatch.second};
    return ::testing::AssertionSuccess();
}

// A copy into the view that faults inside it on a disk with room (its last
// page made read-only first), so that the file's end can still be set after it.
bool CopyThatFaultsInTheView(void* pView, const void* pSource, uint32_t nSize)
{
    constexpr uint32_t kPageSize = 4096;
    DWORD dwOld = 0;
    if (nSize < kPageSize ||
        !VirtualProtect(static_cast<char*>(pView) + (nSize - 1) / kPageSize * kPageSize, 1, PAGE_READONLY, &dwOld))
        return true; // nothing could be made to fault: taken for a copy that worked, and the row fails
    return CopyIntoView(pView, pSource, nSize);
}

// The file that CopyThenMakeRoom deletes once its copy is over, and what
// that copy gave.
std::string g_filler;
std::optional<bool> g_bCopied;

// CopyIntoView, and then room made on the disk, as when another program frees
// some while the dump is written: the file's end can be set again afterwards.
bool CopyThenMakeRoom(void* pView, const void* pSource, uint32_t nSize)
{
    g_bCopied = CopyIntoView(pView, pSource, nSize);
    DeleteFileA(g_filler.c_str());
    return *g_bCopied;
}

class CopyMemoryToFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.IsReady()); }
    TempFolder m_folder;
};

} // namespace

TEST_F(CopyMemoryToFileTest, WritesExactlyTheBlocksBytesWhateverItsSize)
{
    const uint32_t sizes[] = {1, 15, 4096, 4097, 65536 + 7, 3 * kMiB + 1};
    for (size_t i = 0; i < std::size(sizes); ++i)
    {
        SCOPED_TRACE(testing::Message() << "case " << i << ", " << sizes[i] << " bytes");
        const Bytes block = PatternBytes(sizes[i], static_cast<unsigned>(i));
        const std::string path = m_folder.File("dump" + std::to_string(i) + ".txt");
        EXPECT_EQ(CopyMemoryToFile(block.data(), sizes[i], path.c_str()), 1);
        EXPECT_TRUE(SameBytes(ReadWholeFile(path), block));
    }
}

TEST_F(CopyMemoryToFileTest, ReplacesALongerFileWithNothingOfItsTailLeft)
{
    const std::string path = m_folder.File("dump.txt");
    ASSERT_TRUE(WriteWholeFile(path, Bytes(3 * 4096 + 123, 'X')));
    const Bytes block = PatternBytes(4096);
    EXPECT_EQ(CopyMemoryToFile(block.data(), 4096, path.c_str()), 1);
    EXPECT_TRUE(SameBytes(ReadWholeFile(path), block));
}

TEST_F(CopyMemoryToFileTest, ABlockOfNoBytesFailsAndLeavesAnEmptyFile)
{
    // Also where a file was: it is replaced before the mapping fails.
    const std::string fresh = m_folder.File("fresh.txt");
    const std::string existing = m_folder.File("existing.txt");
    ASSERT_TRUE(WriteWholeFile(existing, PatternBytes(5000)));
    const unsigned char byte = 0;
    EXPECT_EQ(CopyMemoryToFile(&byte, 0, fresh.c_str()), 0);
    EXPECT_EQ(CopyMemoryToFile(&byte, 0, existing.c_str()), 0);
    EXPECT_TRUE(SameBytes(ReadWholeFile(fresh), Bytes()));
    EXPECT_TRUE(SameBytes(ReadWholeFile(existing), Bytes()));
}

TEST_F(CopyMemoryToFileTest, ANameThatCannotBeCreatedFailsAndCreatesNothing)
{
    ASSERT_TRUE(CreateDirectoryA(m_folder.File("folder").c_str(), nullptr));
    const std::string names[] = {
        "",                                 // empty
        m_folder.File("missing\\dump.txt"), // a folder that is not there
        m_folder.File("folder"),            // the name of a folder
        m_folder.File("a|b.txt"),           // a character no file name may hold
    };
    {
        // The empty name would be relative to the current folder: make it ours.
        const CurrentFolderSet current(m_folder.Path());
        ASSERT_TRUE(current.IsSet());
        const Bytes block = PatternBytes(4096);
        for (size_t i = 0; i < std::size(names); ++i)
        {
            SCOPED_TRACE(testing::Message() << "case " << i << ": " << testing::PrintToString(names[i]));
            EXPECT_EQ(CopyMemoryToFile(block.data(), 4096, names[i].c_str()), 0);
        }
    }
    EXPECT_EQ(FolderEntries(m_folder.Path()), std::vector<std::string>{"folder"});
    EXPECT_TRUE(FolderEntries(m_folder.File("folder")).empty());
}

TEST_F(CopyMemoryToFileTest, AFileHeldOpenByAnotherFailsAndStaysAsItWas)
{
    // As another program holds it. Only a write without sharing is refused
    // by a holder that shares it with everyone: it only reads.
    const struct
    {
        const char* m_pszHow;
        DWORD m_dwAccess;
        DWORD m_dwShare;
    } holders[] = {
        {"read and written, shared with readers and writers", GENERIC_READ | GENERIC_WRITE,
         FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"read, shared with readers, writers and deleters", GENERIC_READ,
         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
    };
    for (size_t i = 0; i < std::size(holders); ++i)
    {
        SCOPED_TRACE(testing::Message() << "held " << holders[i].m_pszHow);
        const std::string path = m_folder.File("held" + std::to_string(i) + ".txt");
        const Bytes before = PatternBytes(5000, 7);
        ASSERT_TRUE(WriteWholeFile(path, before));
        {
            const FileHandle held(CreateFileA(path.c_str(), holders[i].m_dwAccess, holders[i].m_dwShare, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_TRUE(held) << "error " << GetLastError();
            const Bytes block = PatternBytes(4096);
            EXPECT_EQ(CopyMemoryToFile(block.data(), 4096, path.c_str()), 0);
        }
        EXPECT_TRUE(SameBytes(ReadWholeFile(path), before));
    }
}

// The end of the file at sizes no capture here can reach: a 32-bit capture
// of 2 GiB does not fit the address space. The files are sparse, so they take
// no disk: under Wine (ext4, tmpfs) every file is, and marking one sparse
// succeeds and changes nothing; on Windows NTFS takes the mark.
TEST_F(CopyMemoryToFileTest, EndFileAtEndsTheFileAtEverySizeOrSaysItCouldNot)
{
    const Bytes start = PatternBytes(5000, 3);
    const struct
    {
        uint32_t m_nSize;
        DWORD m_dwAccess;
        bool m_bEnded;
    } cases[] = {
        {0, GENERIC_READ | GENERIC_WRITE, true},
        {4096, GENERIC_READ | GENERIC_WRITE, true},
        {5000, GENERIC_READ | GENERIC_WRITE, true},
        {65536, GENERIC_READ | GENERIC_WRITE, true},
        {0x7FFFFFFF, GENERIC_READ | GENERIC_WRITE, true},
        {0x80000000, GENERIC_READ | GENERIC_WRITE, true},
        {0x80001000, GENERIC_READ | GENERIC_WRITE, true},
        {0xFFFFFFFF, GENERIC_READ | GENERIC_WRITE, true},
        // A handle that may not write cannot set the end.
        {4096, GENERIC_READ, false},
        {0x80001000, GENERIC_READ, false},
    };
    const std::string path = m_folder.File("end.bin");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "size 0x" << std::hex << c.m_nSize << (c.m_bEnded ? "" : ", read only"));
        ASSERT_TRUE(WriteWholeFile(path, start));
        const FileHandle file(
            CreateFileA(path.c_str(), c.m_dwAccess, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file) << "error " << GetLastError();
        if (c.m_dwAccess & GENERIC_WRITE)
        {
            // Sparse, so that ends past 2 GiB take no disk: Wine and NTFS make
            // one; a FAT or exFAT temporary folder on Windows cannot.
            DWORD cbReturned = 0;
            if (!DeviceIoControl(file.get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &cbReturned, nullptr))
            {
                const DWORD dwError = GetLastError();
                if (dwError == ERROR_INVALID_FUNCTION)
                    GTEST_SKIP() << "the temporary folder's file system has no sparse files";
                FAIL() << "the file cannot be made sparse, error " << dwError;
            }
        }
        EXPECT_EQ(EndFileAt(file.get(), c.m_nSize), c.m_bEnded);
        LARGE_INTEGER length = {};
        ASSERT_TRUE(GetFileSizeEx(file.get(), &length));
        const uint64_t expected = c.m_bEnded ? c.m_nSize : start.size();
        EXPECT_EQ(static_cast<uint64_t>(length.QuadPart), expected);
        // What lay before the end stays.
        Bytes head(std::min<uint64_t>(expected, start.size()));
        DWORD cbRead = 0;
        const LARGE_INTEGER origin = {};
        ASSERT_TRUE(SetFilePointerEx(file.get(), origin, nullptr, FILE_BEGIN));
        ASSERT_TRUE(head.empty() ||
                    ReadFile(file.get(), head.data(), static_cast<DWORD>(head.size()), &cbRead, nullptr));
        EXPECT_EQ(cbRead, head.size());
        EXPECT_TRUE(std::equal(head.begin(), head.end(), start.begin()));
    }
}

// Every path closes what it opened: a handle kept shows in the count, and the
// file, opened without sharing, could not be deleted while its handle lives.
TEST_F(CopyMemoryToFileTest, KeepsNoHandleOnAnyPath)
{
    // This executable is not large-address-aware: its 2 GiB of address space
    // hold no free run this long, so the mapping is made (and makes the file
    // this long) and the view fails, the path that large dumps really take.
    // Under Wine on ext4 or tmpfs that file is sparse; on Windows, on NTFS,
    // it takes its ~2 GiB of disk for real, so there the case runs only
    // where the folder's disk has that much free and a margin besides.
    constexpr uint32_t kNoViewFits = 0x7FFF0000;
    constexpr uint64_t kFreeMargin = uint64_t{256} << 20;
    ULARGE_INTEGER cbFree = {};
    const bool bNoViewRoom = RunsOnWine() || (GetDiskFreeSpaceExA(m_folder.Path().c_str(), &cbFree, nullptr, nullptr) &&
                                              cbFree.QuadPart >= uint64_t{kNoViewFits} + kFreeMargin);
    const Bytes block = PatternBytes(65536);
    const struct
    {
        const char* m_pszWhat;
        uint32_t m_nSize; // the source holds at most 65536: the larger sizes fail before the copy
        const char* m_pszName;
        int m_nResult;
        std::optional<uint64_t> m_cbLeft; // the file left behind, nullopt: none
        ViewCopyStep m_pfnCopy = &CopyIntoView;
    } paths[] = {
        {"written", 65536, "dump.txt", 1, 65536},
        {"no mapping of an empty file", 0, "empty.txt", 0, 0},
        {"no file in a missing folder", 65536, "missing\\dump.txt", 0, std::nullopt},
        {"no view of that size", kNoViewFits, "noview.txt", 0, kNoViewFits},
        // The file keeps the mapping's length, its last page unwritten.
        {"a copy that faults in the view", 65536, "fault.txt", 0, 65536, &CopyThatFaultsInTheView},
    };
    // A fresh name for each call: under Wine a name whose mapping is still
    // open cannot be created again, so a second call would take another path.
    unsigned nCall = 0;
    auto run = [&](const auto& path) {
        if (path.m_nSize == kNoViewFits && !bNoViewRoom)
            return;
        SCOPED_TRACE(path.m_pszWhat);
        const std::string name = m_folder.File(std::to_string(nCall++) + path.m_pszName);
        ASSERT_EQ(CopyMemoryToFile(block.data(), path.m_nSize, name.c_str(), path.m_pfnCopy), path.m_nResult);
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        const bool bLeft = GetFileAttributesExA(name.c_str(), GetFileExInfoStandard, &data) != FALSE;
        ASSERT_EQ(bLeft, path.m_cbLeft.has_value());
        if (bLeft)
        {
            EXPECT_EQ((uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow, *path.m_cbLeft);
            ASSERT_TRUE(DeleteFileA(name.c_str())) << "the file stays in use, error " << GetLastError();
        }
    };
    // Each path once first, so that whatever the system sets up on first use
    // (of a file deleted, say) is there before counting.
    for (const auto& path : paths)
        run(path);
    const unsigned before = CountOpenHandles();
    for (int round = 0; round < 10 && !HasFatalFailure(); ++round)
    {
        for (const auto& path : paths)
            run(path);
    }
    EXPECT_EQ(CountOpenHandles(), before);
    if (!bNoViewRoom)
        GTEST_SKIP() << "the other paths ran; \"no view of that size\" needs "
                     << (kNoViewFits + kFreeMargin) / (1 << 20) << " MiB free on the disk of " << m_folder.Path()
                     << ", which has " << cbFree.QuadPart / (1 << 20) << " MiB";
}

// A disk too small for the dump: the copy into the view faults where the
// disk runs out. Run by small-disk-test.sh, which mounts a tmpfs of 1 MiB
// and names its folder in KAV_SMALL_DISK.
TEST(CopyMemoryToFileOnAFullDisk, FailsWithoutEndingTheProcessAndWritesAgainOnceThereIsRoom)
{
    const std::string disk = SmallDiskFolder();
    if (disk.empty())
        GTEST_SKIP() << kNoSmallDisk;
    const std::string big = disk + "\\big.bin";
    const std::string small = disk + "\\small.bin";
    const Bytes block = PatternBytes(4 * kMiB);

    // The first fault sets up what the system keeps for exception handling
    // (two handles under Wine): counted from after it.
    EXPECT_EQ(CopyMemoryToFile(block.data(), 4 * kMiB, big.c_str()), 0);
    EXPECT_TRUE(DeleteFileA(big.c_str()));
    const unsigned before = CountOpenHandles();
    for (int run = 0; run < 3; ++run)
    {
        EXPECT_EQ(CopyMemoryToFile(block.data(), 4 * kMiB, big.c_str()), 0) << "run " << run;
        EXPECT_TRUE(DeleteFileA(big.c_str())) << "run " << run << ": the file stays in use, error " << GetLastError();
    }
    EXPECT_EQ(CountOpenHandles(), before);

    // With room on the disk again, a dump that fits is written whole.
    const Bytes fits(block.begin(), block.begin() + 256 * 1024);
    EXPECT_EQ(CopyMemoryToFile(fits.data(), static_cast<uint32_t>(fits.size()), small.c_str()), 1);
    EXPECT_TRUE(SameBytes(ReadWholeFile(small), fits));
    EXPECT_TRUE(DeleteFileA(small.c_str()));

    // A copy that runs out of disk, and room again before the file's end is
    // set: the dump fails on its copy alone. Under Wine the copy's fault is an
    // access violation and a full disk fails the file's end as well, so the
    // runs above fail whether the copy's result is looked at or not. On
    // Windows the fault is an in-page error, and whether the end can be set
    // on a full disk is not measured here; this part tells on both.
    SCOPED_TRACE(RunsOnWine() ? "on Wine" : "on Windows");
    g_filler = disk + "\\filler.bin";
    ASSERT_TRUE(WriteWholeFile(g_filler, Bytes(block.begin(), block.begin() + 768 * 1024)));
    EXPECT_EQ(CopyMemoryToFile(block.data(), 512 * 1024, big.c_str(), &CopyThenMakeRoom), 0);
    EXPECT_EQ(g_bCopied, std::optional(false)) << "the copy did not run out of disk";
    EXPECT_FALSE(FileExists(g_filler)) << "no room was made";
    EXPECT_TRUE(DeleteFileA(big.c_str()));
}
