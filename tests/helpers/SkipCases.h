// The process list's skip rule, case by case: for the rule alone
// (ProcessListRuleTest.cpp, on the host too) and for the fill of a real list
// through scripted snapshot steps (ProcessListTest.cpp), which takes one step
// before these, the snapshot's creation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SkipCase
{
    const char* pszWhere;
    std::vector<uint32_t> ids;      // the snapshot, in order
    std::vector<uint32_t> expected; // what is listed, in order
    std::string steps;              // F(irst), N(ext), in the order taken
};

inline const SkipCase kSkipCases[] = {
    {"none to skip", {4, 8, 12}, {4, 8, 12}, "FNNN"},
    {"first", {0, 4, 8}, {4, 8}, "FNNN"},
    {"middle", {4, 0, 8}, {4, 8}, "FNNN"},
    {"last", {4, 8, 0}, {4, 8}, "FNNN"},
    {"runs first, between and last", {0, 0, 4, 0, 0, 0, 8, 0, 0}, {4, 8}, "FNNNNNNNNN"},
    {"nothing but one", {0}, {}, "FN"},
    {"nothing but a run", {0, 0, 0}, {}, "FNNN"},
    {"empty snapshot", {}, {}, "F"},
};

// The name a case's snapshot gives the entry of dwId.
inline std::string SkipCaseName(uint32_t dwId)
{
    return "p" + std::to_string(dwId) + ".exe";
}
