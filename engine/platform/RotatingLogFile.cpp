/*
 * Keeps one stdio stream on a log file after shifting the logs of earlier runs. StateFolder gives
 * a folder that suits Open, which turns an empty path into a failure. Write uses the stream Open
 * left in file_ and drops lines while there is none; the destructor closes it.
 */
#include "engine/platform/RotatingLogFile.h"

#include <cstdlib>
#include <system_error>

namespace vk {

namespace fs = std::filesystem;

RotatingLogFile::~RotatingLogFile()
{
    if (file_)
        std::fclose(file_);
}

fs::path RotatingLogFile::StateFolder(const std::string& app)
{
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg)
        return fs::path(xdg) / app;
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "state" / app;
    return {};
}

bool RotatingLogFile::Open(const fs::path& folder, const std::string& name, int kept, std::string* error)
{
    const auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (folder.empty())
        return fail("no folder for the log file (neither XDG_STATE_HOME nor HOME is set)");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return fail("cannot create " + folder.string() + ": " + ec.message());
    const auto numbered = [&](int n) { return folder / (n == 0 ? name + ".log" : name + "." + std::to_string(n) + ".log"); };
    // The oldest goes first and the loop runs downward, so each rename finds its target name free:
    // with kept = 2, number 2 is removed, 1 becomes 2, then the unnumbered log becomes 1.
    fs::remove(numbered(kept), ec);
    for (int n = kept - 1; n >= 0; --n)
        if (fs::exists(numbered(n), ec))
            fs::rename(numbered(n), numbered(n + 1), ec);
    path_ = numbered(0);
    file_ = std::fopen(path_.c_str(), "w");
    if (!file_)
        return fail("cannot write " + path_.string());
    return true;
}

void RotatingLogFile::Write(const std::string& line)
{
    if (!file_)
        return;
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

} // namespace vk
