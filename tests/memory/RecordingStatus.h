// A status output that keeps every text it is given, in order.
#pragma once

#include "memory/Capture.h"

#include <string>
#include <vector>

class RecordingStatus final : public StatusOutput {
public:
    void Write(const char* pszText) override { m_texts.emplace_back(pszText); }

    std::vector<std::string> m_texts;
};
