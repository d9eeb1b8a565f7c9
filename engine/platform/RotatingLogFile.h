#pragma once
// A program's log on disk: Open() moves the earlier runs' files one number up ("NAME.log" to
// "NAME.1.log" ... keeping `kept` old ones) and starts a fresh "NAME.log"; Write appends one line and
// flushes it, so the file is complete up to a crash. Every failure (folder not creatable, file not
// writable) leaves the log without a file, reported once through Open's result. Main thread only.
#include <cstdio>
#include <filesystem>
#include <string>

namespace vk {

class RotatingLogFile {
public:
    RotatingLogFile() = default;
    RotatingLogFile(const RotatingLogFile&) = delete;
    RotatingLogFile& operator=(const RotatingLogFile&) = delete;
    ~RotatingLogFile();

    // False with the reason in *error when no file could be opened.
    bool Open(const std::filesystem::path& folder, const std::string& name, int kept, std::string* error = nullptr);
    void Write(const std::string& line);
    const std::filesystem::path& path() const { return path_; }

    // "$XDG_STATE_HOME/APP", else "~/.local/state/APP"; empty when neither is set.
    static std::filesystem::path StateFolder(const std::string& app);

private:
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
};

} // namespace vk
