// Timing for the benchmarks: a stopwatch, the median of a run's times, how
// many runs a size gets, the sizes a benchmark's command line asks for, the
// system the figures come from, and the table of a command timed against
// its floor.
#pragma once

#include "WineOrWindows.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

class Stopwatch
{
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
// process start differ between the two.
inline std::string SystemName()
{
    const char* pszWine = WineVersion();
    return pszWine ? std::string("Wine ") + pszWine : std::string("Windows");
}

// One timed run: false when it failed, after printing why; otherwise its
// milliseconds in `ms`, of the part of the run that counts.
using TimedRun = std::function<bool(double& ms)>;

// A command timed against its floor, the least the same work can cost in a
// program that, like the command, takes a buffer fresh from new[] for each
// block; and that work again into a buffer allocated and touched
// beforehand, which tells the cost of the fresh pages' first touch. One row
// a size, each the medians of RunsFor(size) runs. The goal is the
// command's time over the floor's at every size; the first touch has none.
//
// A command that must take steps beside the work (a privilege, a second
// handle, a query) gets a second floor, those steps taken bare on top of the
// first: the goal is then judged against it, and the first floor's ratio is
// printed beside it with no goal.
//
// To use:
//
//     FloorTable table("dump", 1.1);         // the command's name, its goal
//     for (size) if (!table.Row(size, command, floor, touched)) return 1;
//     table.PrintGoal();
//
//     FloorTable table("capture", 1.03, FloorTable::kWithSteps);
//     for (size) if (!table.Row(size, command, floor, touched, steps)) return 1;
class FloorTable
{
public:
    enum Floors {
        kWorkAlone,
        kWithSteps,
    };

    FloorTable(const char* pszCommand, double goalRatio, Floors floors = kWorkAlone)
        : m_pszCommand(pszCommand), m_goalRatio(goalRatio), m_bSteps(floors == kWithSteps)
    {
        const std::string ms = std::string(pszCommand) + " ms";
        const std::string rate = std::string(pszCommand) + " MB/s";
        std::printf("%8s %5s %11s", "size", "runs", ms.c_str());
        if (m_bSteps)
            std::printf(" %11s %7s", "steps ms", "ratio");
        std::printf(" %11s %7s %15s %13s\n", "floor ms", "ratio", "first touch ms", rate.c_str());
    }

    // All take turns, so that all see the same state of the machine. Any
    // run right after the touched one was measured to take a few percent
    // more (under Wine 8): a floor run that is not counted takes that place.
    // `steps` is the second floor, for a table made kWithSteps.
    bool Row(uint32_t sizeMiB, const TimedRun& command, const TimedRun& floor, const TimedRun& touched,
             const TimedRun& steps = TimedRun())
    {
        const int runs = RunsFor(sizeMiB);
        std::vector<double> commandMs, stepsMs, floorMs, touchedMs, settleMs;
        const auto timed = [](const TimedRun& timedRun, std::vector<double>& times) {
            double ms = 0;
            if (!timedRun(ms))
                return false;
            times.push_back(ms);
            return true;
        };
        for (int run = 0; run < runs; ++run)
        {
            if (!timed(touched, touchedMs) || !timed(floor, settleMs) || !timed(command, commandMs) ||
                (m_bSteps && !timed(steps, stepsMs)) || !timed(floor, floorMs))
                return false;
        }
        const double commandMedian = Median(commandMs);
        const double floorMedian = Median(floorMs);
        const double floorRatio = commandMedian / floorMedian;
        const double stepsMedian = m_bSteps ? Median(stepsMs) : 0;
        const double goalRatio = m_bSteps ? commandMedian / stepsMedian : floorRatio;
        const double cbSize = static_cast<double>(sizeMiB) * (1u << 20);
        if (goalRatio > m_goalRatio)
            m_shortOf += (m_shortOf.empty() ? "" : ", ") + std::to_string(sizeMiB) + " MiB";
        std::printf("%4u MiB %5d %11.1f", sizeMiB, runs, commandMedian);
        if (m_bSteps)
            std::printf(" %11.1f %7.3f", stepsMedian, goalRatio);
        std::printf(" %11.1f %7.3f %15.1f %13.0f\n", floorMedian, floorRatio, floorMedian - Median(touchedMs),
                    cbSize / (commandMedian / 1000.0) / 1e6);
        return true;
    }

    void PrintGoal() const
    {
        std::printf("goal: %s / %s at most %.2f at every size -- %s%s%s; %sfirst touch: no goal\n", m_pszCommand,
                    m_bSteps ? "steps floor" : "floor", m_goalRatio, m_shortOf.empty() ? "met" : "NOT met at ",
                    m_shortOf.c_str(), m_shortOf.empty() ? "" : " (printed, not an error)",
                    m_bSteps ? (std::string(m_pszCommand) + " / floor: no goal; ").c_str() : "");
    }

private:
    const char* m_pszCommand;
    double m_goalRatio;
    bool m_bSteps;
    std::string m_shortOf; // the sizes whose ratio is over the goal
};
