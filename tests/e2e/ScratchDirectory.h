#pragma once
// A fresh directory under the system's temporary one for a test's files (a data directory, scripts,
// captured output), emptied when made and removed when the value goes. The name carries the process id,
// so tests running side by side in their own processes never share one.
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace velkaro::e2e {

struct ScratchDirectory {
    std::filesystem::path path;

    explicit ScratchDirectory(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchDirectory()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
};

} // namespace velkaro::e2e
