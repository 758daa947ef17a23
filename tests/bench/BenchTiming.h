// Timing for the benchmarks: a stopwatch, the median of a run's times, how
// many runs a size gets, and the sizes a benchmark's command line asks for.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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
