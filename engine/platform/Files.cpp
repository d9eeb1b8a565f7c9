#include "engine/platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace vk::files {

namespace fs = std::filesystem;

static void SetError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

std::optional<std::string> ReadText(const fs::path& path, std::string* error)
{
    auto bytes = ReadBytes(path, error);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<std::uint8_t>> ReadBytes(const fs::path& path, std::string* error, std::uintmax_t maxBytes)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        SetError(error, "not a file: " + path.string());
        return std::nullopt;
    }
    const auto size = fs::file_size(path, ec);
    if (ec) {
        SetError(error, ec.message());
        return std::nullopt;
    }
    if (size > maxBytes) {
        SetError(error, "file too large: " + path.string());
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, "cannot open " + path.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::vector<std::uint8_t> data(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) {
        SetError(error, "cannot read " + path.string());
        return std::nullopt;
    }
    return data;
}

bool WriteAtomic(const fs::path& path, std::string_view content, std::string* error)
{
    std::error_code ec;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ec);
    const fs::path temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot create " + temp.string() + ": " + std::strerror(errno));
        return false;
    }
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            SetError(error, "cannot write " + temp.string() + ": " + std::strerror(errno));
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    const int syncErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        SetError(error, "cannot flush " + temp.string() + ": " + std::strerror(synced ? errno : syncErrno));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, "cannot replace " + path.string() + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

bool IsDirectory(const fs::path& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool CreateDirectories(const fs::path& path, std::string* error)
{
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec && !fs::is_directory(path)) {
        SetError(error, ec.message());
        return false;
    }
    return true;
}

bool Remove(const fs::path& path, std::string* error)
{
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) {
        SetError(error, ec.message());
        return false;
    }
    return true;
}

bool Rename(const fs::path& from, const fs::path& to, std::string* error)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        SetError(error, ec.message());
        return false;
    }
    return true;
}

std::vector<std::string> List(const fs::path& directory)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

fs::path MoveAside(const fs::path& path)
{
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = path.string() + ".corrupt-" + std::to_string(n);
        if (Exists(aside))
            continue;
        return Rename(path, aside) ? aside : fs::path();
    }
    return {};
}

} // namespace vk::files
