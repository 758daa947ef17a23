// How fast FormatHexPage makes the hex view's text, beside xxd over the same
// bytes in the same run. Built -O2 without sanitizers, for the host.
//
// Both figures are input bytes per second. FormatHexPage's: every page of the
// block in turn, each a fresh text, in this process; no file, no output.
// xxd's: the whole process `xxd FILE >/dev/null`, from its start to its end,
// so its start-up, its reads of the file and its writes are in it.
//
// Usage: hexpage_bench [MiB]   (default 64)
#include "hexview/HexPage.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace
{

constexpr int kRuns = 5;
constexpr double kGoalRatio = 10.0;
constexpr uint32_t kPageBytes = kHexPageLines * kHexLineBytes;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool HaveXxd()
{
    return std::system("command -v xxd >/dev/null 2>&1") == 0;
}

// Seconds for `xxd path >/dev/null`, or a negative value when it failed.
double TimeXxd(const std::string& path)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char name[] = "xxd";
    std::string file = path;
    char* argv[] = {name, file.data(), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "xxd", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return SecondsSince(start);
}

// Seconds for every page of the block; `characters` proves the pages were made.
double TimeFormatHexPage(const std::vector<uint8_t>& block, std::size_t& characters)
{
    const uint32_t size = static_cast<uint32_t>(block.size());
    characters = 0;
    const Clock::time_point start = Clock::now();
    for (uint32_t offset = 0; offset < size; offset += kPageBytes)
        characters += FormatHexPage(block.data(), size, offset)->size();
    return SecondsSince(start);
}

} // namespace

int main(int argc, char** argv)
{
    const uint32_t sizeMiB = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 64;
    std::vector<uint8_t> block(std::size_t{sizeMiB} << 20);
    std::mt19937 random(20261222);
    for (uint8_t& byte : block)
        byte = static_cast<uint8_t>(random());

    std::printf("hexpage_bench: FormatHexPage over %u MiB of random bytes, page by page, in-process,\n"
                "beside the whole process `xxd FILE >/dev/null` on the same bytes; median of %d runs\n",
                sizeMiB, kRuns);
    const bool bXxd = HaveXxd();
    const char* pszTemp = std::getenv("TMPDIR");
    std::string path =
        std::string(pszTemp != nullptr && *pszTemp != '\0' ? pszTemp : "/tmp") + "/kavoster-hexpage-XXXXXX";
    if (bXxd)
    {
        const int fd = mkstemp(path.data());
        const bool bWritten = fd >= 0 && write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size());
        if (fd >= 0)
            close(fd);
        if (!bWritten)
        {
            std::printf("hexpage_bench: cannot write the bytes to %s\n", path.c_str());
            if (fd >= 0)
                unlink(path.c_str());
            return 1;
        }
    }

    std::vector<double> formatSeconds;
    std::vector<double> xxdSeconds;
    std::size_t characters = 0;
    // Alternated, so that both see the same state of the machine.
    for (int run = 0; run < kRuns; ++run)
    {
        formatSeconds.push_back(TimeFormatHexPage(block, characters));
        if (bXxd)
            xxdSeconds.push_back(TimeXxd(path));
    }
    if (bXxd)
        unlink(path.c_str());

    const double megabytes = static_cast<double>(block.size()) / 1e6;
    const double formatRate = megabytes / Median(formatSeconds);
    std::printf("%-14s %10s %10s\n", "", "s", "MB/s");
    std::printf("%-14s %10.3f %10.1f   (%zu characters of page text)\n", "FormatHexPage", Median(formatSeconds),
                formatRate, characters);
    if (!bXxd)
    {
        std::printf("xxd: skipped, it is not installed (Debian package xxd); no ratio, so the goal (at least 10x) is "
                    "not judged\n");
        return 0;
    }
    if (*std::min_element(xxdSeconds.begin(), xxdSeconds.end()) < 0)
    {
        std::printf("xxd: a run failed\n");
        return 1;
    }
    const double xxdRate = megabytes / Median(xxdSeconds);
    const double ratio = formatRate / xxdRate;
    std::printf("%-14s %10.3f %10.1f\n", "xxd", Median(xxdSeconds), xxdRate);
    std::printf("ratio FormatHexPage / xxd: %.1f; goal: at least %.0f -- %s\n", ratio, kGoalRatio,
                ratio >= kGoalRatio ? "met" : "NOT met");
    return 0;
}
