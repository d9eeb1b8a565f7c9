#pragma once
// Collects log lines for the duration of a test and restores the previous sink afterwards.
#include "engine/core/Log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace velkaro::test {

class LogCapture {
public:
    LogCapture()
    {
        previous_ = vk::Log::SetSink([this](vk::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { vk::Log::SetSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    long Count(const std::string& text) const
    {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    std::vector<std::string> lines;

private:
    vk::Log::Sink previous_;
};

} // namespace velkaro::test
