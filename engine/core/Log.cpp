/*
 * Builds tagged lines and hands them to one replaceable sink, stderr by default. The severity
 * calls funnel into Write, which drops lines below an atomic threshold without locking, then
 * formats the text and calls the sink under the mutex. Sink, mutex and threshold are
 * function-local statics, so logging already works during another file's static initialisation.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace vk {
namespace {

void DefaultSink(LogLevel level, const std::string& line)
{
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
}

Log::Sink& CurrentSink()
{
    static Log::Sink sink = DefaultSink;
    return sink;
}

// A sink may log in turn (a test's capture reporting through the default sink), so the lock is recursive.
std::recursive_mutex& SinkMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

std::atomic<LogLevel>& MinimumLevel()
{
    static std::atomic<LogLevel> level = LogLevel::Info;
    return level;
}

} // namespace

void Log::Info(std::string_view tag, std::string_view message) { Write(LogLevel::Info, tag, message); }
void Log::Warning(std::string_view tag, std::string_view message) { Write(LogLevel::Warning, tag, message); }
void Log::Error(std::string_view tag, std::string_view message) { Write(LogLevel::Error, tag, message); }

void Log::Write(LogLevel level, std::string_view tag, std::string_view message)
{
    if (static_cast<int>(level) < static_cast<int>(MinimumLevel().load()))
        return;
    std::string line;
    // The 3 covers both brackets and the space: "Net" and "up" give "[Net] up", 3 + 2 + 3 = 8
    // characters.
    line.reserve(tag.size() + message.size() + 3);
    line += '[';
    line += tag;
    line += "] ";
    line += message;
    std::lock_guard lock(SinkMutex());
    if (auto& sink = CurrentSink())
        sink(level, line);
}

Log::Sink Log::SetSink(Sink sink)
{
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    // An empty sink brings DefaultSink back instead of silencing the log.
    CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) { MinimumLevel() = level; }

} // namespace vk
