// Timing for the benchmarks: a stopwatch, the median of a run's times, how
// many runs a size gets, the sizes a benchmark's command line asks for, and
// the system the figures come from.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

class Stopwatch {
public:
    Stopwatch()
    {
        QueryPerformanceFrequency(&m_frequency);
        QueryPerformanceCounter(&m_start);
    }
    double Milliseconds() const
    {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return 1000.0 * static_cast<double>(now.QuadPart - m_start.QuadPart) /
               static_cast<double>(m_frequency.QuadPart);
    }

private:
    LARGE_INTEGER m_frequency;
    LARGE_INTEGER m_start;
};

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Small sizes vary more from run to run and cost little: they get more runs.
inline int RunsFor(uint32_t sizeMiB)
{
    return sizeMiB >= 128 ? 5 : sizeMiB >= 16 ? 7 : 21;
}

// The sizes in MiB named on the command line, or 1, 64 and 256.
inline std::vector<uint32_t> SizesMiB(int argc, char** argv)
{
    std::vector<uint32_t> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 10)));
    if (sizes.empty())
        sizes = {1, 64, 256};
    return sizes;
}

// "Wine 8.0" or "Windows": figures that hold the system's own drawing or
// process start differ between the two. Wine's ntdll exports its version;
// Windows's has no such export.
inline std::string SystemName()
{
    using WineVersion = const char*(__cdecl*)();
    const HMODULE hNtdll = GetModuleHandleA("ntdll.dll");
    const auto pfnVersion =
        hNtdll ? reinterpret_cast<WineVersion>(reinterpret_cast<void*>(GetProcAddress(hNtdll, "wine_get_version")))
               : nullptr;
    return pfnVersion ? std::string("Wine ") + pfnVersion() : std::string("Windows");
}
