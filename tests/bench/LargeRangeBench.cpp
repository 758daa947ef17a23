// How large a range the built Kavoster.exe dumps, and how fast, beside the
// floor of the same work done bare in this process.
//
// For each size it starts a fresh Kavoster.exe over a target that holds a
// large block of known bytes, picks the target in the process list, types
// the base, size and file name, and clicks "Dump to", all through window
// messages; then it checks the status line and the file's length. The floor
// is one ReadProcessMemory into a fresh buffer plus one mapped view of a new
// file and one copy, which is what a dump cannot do without.
#include "KavosterProcess.h"
#include "ProgramTexts.h"
#include "TargetProcess.h"
#include "ui/resource.h"
#include "win32/Handle.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{

constexpr uint32_t kMiB = 1u << 20;
constexpr UINT kDumpTimeoutMs = 180000;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

std::string TempFile(const char* pszName)
{
    char szDir[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, szDir);
    return std::string(szDir) + pszName;
}

struct DumpResult
{
    bool bDumped = false;
    double seconds = 0;
    std::string status;
};

// One "Dump to" of [base, base + size) of the target by a fresh Kavoster.exe.
DumpResult DumpThroughKavoster(const TargetProcess& target, uint32_t nSize)
{
    DumpResult result;
    const std::string file = TempFile("kavoster-large-range.bin");
    ::DeleteFileA(file.c_str());
    KavosterProcess kavoster;
    if (!kavoster.IsReady())
    {
        std::printf("large-range: no main window: %s\n", kavoster.Failure().c_str());
        return result;
    }
    if (!kavoster.SelectEntry(target.EntryText()))
    {
        std::printf("large-range: %s is not in the process list\n", target.EntryText().c_str());
        return result;
    }
    kavoster.SetText(IDC_BASE, HexText(target.LargeBase()));
    kavoster.SetText(IDC_SIZE, HexText(nSize));
    kavoster.SetText(IDC_FILENAME, file);

    const auto start = Clock::now();
    const bool bAnswered = kavoster.Click(IDC_DUMP, kDumpTimeoutMs);
    result.seconds = Seconds(start);
    result.status = bAnswered ? kavoster.Text(IDC_STATUS) : "(no answer)";

    WIN32_FILE_ATTRIBUTE_DATA data{};
    const bool bFile = ::GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data) != 0;
    result.bDumped = result.status == kDumpDone && bFile && data.nFileSizeHigh == 0 && data.nFileSizeLow == nSize;
    kavoster.PostClick(IDCANCEL);
    kavoster.WaitForExit();
    ::DeleteFileA(file.c_str());
    return result;
}

// The bare floor: one read into a fresh buffer, one view of a new file, one copy.
double Floor(const TargetProcess& target, uint32_t nSize)
{
    const std::string file = TempFile("kavoster-large-floor.bin");
    const auto start = Clock::now();
    std::unique_ptr<unsigned char[]> pData(new (std::nothrow) unsigned char[nSize]);
    SIZE_T cbRead = 0;
    if (!pData || !::ReadProcessMemory(target.Handle(), reinterpret_cast<LPCVOID>(uintptr_t{target.LargeBase()}),
                                       pData.get(), nSize, &cbRead))
        return -1;
    {
        const FileHandle hFile(::CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
        const MappingHandle hMapping(
            hFile ? ::CreateFileMappingA(hFile.get(), nullptr, PAGE_READWRITE, 0, nSize, nullptr) : nullptr);
        const MappedView view(hMapping ? ::MapViewOfFile(hMapping.get(), FILE_MAP_WRITE, 0, 0, nSize) : nullptr);
        if (!view)
            return -1;
        std::memcpy(view.get(), pData.get(), nSize);
    }
    const double seconds = Seconds(start);
    ::DeleteFileA(file.c_str());
    return seconds;
}

} // namespace

int main()
{
    // The target must hold the largest range tried; a 32-bit target gets
    // about 3 GiB when large-address-aware, so the sizes stop below that.
    const std::vector<uint32_t> sizesMiB{1, 64, 256, 512, 768, 896, 1024, 1280};
    TargetProcess target(sizesMiB.back() * kMiB);
    if (!target.IsReady())
    {
        std::printf("large-range: target with %u MiB not ready: %s\n", sizesMiB.back(), target.Failure().c_str());
        return 1;
    }

    std::printf("large-range: the built Kavoster.exe, started afresh for each size, \"Dump to\" of a range\n"
                "of a %u MiB block, clicked through its window, beside its floor: one bare ReadProcessMemory\n"
                "into a buffer fresh from new[] plus one mapped view of a new file and one copy, in this\n"
                "process; one run a size; the ratio has no goal: the figure here is the largest size\n",
                sizesMiB.back());
    std::printf("%10s  %-30s  %10s  %10s  %8s  %8s\n", "size MiB", "status", "dump s", "floor s", "ratio", "MB/s");
    uint32_t nLargestMiB = 0;
    for (const uint32_t nMiB : sizesMiB)
    {
        const DumpResult dump = DumpThroughKavoster(target, nMiB * kMiB);
        std::string status = dump.status;
        std::replace(status.begin(), status.end(), '\n', ' ');
        std::replace(status.begin(), status.end(), '\r', ' ');
        if (!dump.bDumped)
        {
            std::printf("%10u  %-30.30s  %10s  %10s  %8s  %8s\n", nMiB, status.c_str(), "-", "-", "-", "-");
            continue;
        }
        nLargestMiB = nMiB;
        const double floor = Floor(target, nMiB * kMiB);
        std::printf("%10u  %-30.30s  %10.2f  %10.2f  %8.2f  %8.0f\n", nMiB, status.c_str(), dump.seconds, floor,
                    floor > 0 ? dump.seconds / floor : 0.0, nMiB * 1.048576 / dump.seconds);
    }
    // Every size past the largest failed; the first of them is the next.
    const auto next = std::upper_bound(sizesMiB.begin(), sizesMiB.end(), nLargestMiB);
    if (next != sizesMiB.end())
        std::printf("large-range: largest of these sizes that Kavoster.exe dumps: %u MiB; the next, %u MiB, does not"
                    " (no goal)\n",
                    nLargestMiB, *next);
    else
        std::printf("large-range: largest of these sizes that Kavoster.exe dumps: %u MiB, the last tried (no goal)\n",
                    nLargestMiB);
    return 0;
}
