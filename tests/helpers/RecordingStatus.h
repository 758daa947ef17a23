// A status output that keeps every text it is given, in order.
#pragma once

#include "memory/Capture.h"

#include <string>
#include <vector>

class RecordingStatus final : public StatusOutput
{
public:
    void Write(const char* pszText) override { m_texts.emplace_back(pszText); }
    // The text given last, or none.
    std::string Last() const { return m_texts.empty() ? std::string() : m_texts.back(); }

    std::vector<std::string> m_texts;
};
