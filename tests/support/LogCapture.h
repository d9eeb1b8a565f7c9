#pragma once
// Collects the log lines written while it lives, and restores the previous sink afterwards.
#include "engine/core/Log.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace vk::test {

class LogCapture {
public:
    LogCapture()
    {
        previous_ = Log::SetSink([this](LogLevel level, const std::string& line) {
            lines.push_back(line);
            levels.push_back(level);
        });
    }
    ~LogCapture() { Log::SetSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines that contain `text`.
    int Count(std::string_view text) const
    {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

    std::vector<std::string> lines;
    std::vector<LogLevel> levels;

private:
    Log::Sink previous_;
};

} // namespace vk::test
