// The process list's rule over walks that no system snapshot gives: Windows
// lists its idle process as identifier 0, Wine lists no such entry, and
// neither puts one anywhere but first.
#include <gtest/gtest.h>

#include "SkipCases.h"
#include "memory/ProcessLabel.h"
#include "memory/ProcessListRule.h"

#include <string>
#include <vector>

namespace
{

class ScriptedWalk final : public ProcessWalk
{
public:
    explicit ScriptedWalk(const std::vector<uint32_t>& ids) : m_ids(ids)
    {
        for (uint32_t dwId : ids)
            m_names.push_back(SkipCaseName(dwId));
    }

    bool First(ProcessRecord& record) override
    {
        m_steps += 'F';
        return Give(record);
    }
    bool Next(ProcessRecord& record) override
    {
        m_steps += 'N';
        return Give(record);
    }

    const std::string& Steps() const { return m_steps; }

private:
    bool Give(ProcessRecord& record)
    {
        if (m_nNext >= m_ids.size())
            return false;
        record = {m_ids[m_nNext], m_names[m_nNext].c_str()};
        ++m_nNext;
        return true;
    }

    std::vector<uint32_t> m_ids;
    std::vector<std::string> m_names;
    size_t m_nNext = 0;
    std::string m_steps;
};

} // namespace

TEST(ListedProcessLabels, LeavesOutEveryEntryWithIdentifierZeroWhereverItStandsAndKeepsTheOrder)
{
    for (size_t i = 0; i < std::size(kSkipCases); ++i)
    {
        const SkipCase& c = kSkipCases[i];
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << c.pszWhere);
        ScriptedWalk walk(c.ids);
        std::vector<std::string> expected;
        for (uint32_t dwId : c.expected)
            expected.push_back(FormatProcessLabel(dwId, SkipCaseName(dwId).c_str()));
        EXPECT_EQ(ListedProcessLabels(walk), expected);
        EXPECT_EQ(walk.Steps(), c.steps) << "a First goes on as Next";
    }
}
