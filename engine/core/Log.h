#pragma once
// Tagged log lines: "[Tag] message". Every part of the program logs through here so tests can
// capture what was said. Any thread may log: lines reach the sink one at a time (the sink is called
// under a lock, so it must not replace itself).
#include <functional>
#include <string>
#include <string_view>

namespace vk {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string& line)>;

    static void Info(std::string_view tag, std::string_view message);
    static void Warning(std::string_view tag, std::string_view message);
    static void Error(std::string_view tag, std::string_view message);
    static void Write(LogLevel level, std::string_view tag, std::string_view message);

    // Replaces where lines go (default: stderr). Returns the previous sink so a test can restore it.
    static Sink SetSink(Sink sink);
    // Lines below this level are dropped (default: Info).
    static void SetMinimumLevel(LogLevel level);
};

} // namespace vk
