/*
 * Reads, writes, renames and lists whole files, turning failures into return values and, where the
 * caller passes a string, a message. WriteAtomic is the careful path: a temporary of its own, the
 * write, a flush, the rename, then a flush of the folder. WriteAtomic, Remove and Rename end in
 * Changed, which tells the one installed observer. MoveAside and CopyAside share SetAside, which
 * picks the next number, places the file through Rename or WriteAtomic and prunes old copies
 * through Remove, so the observer hears of those steps too.
 */
#include "engine/platform/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vk::files {

namespace fs = std::filesystem;

static void SetError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

static ChangeObserver changeObserver = nullptr;

void SetChangeObserver(ChangeObserver observer) { changeObserver = observer; }

// Returns true in every case so that a successful operation can end with it. Call it only once the
// change is on disk, since the observer may act on the path at once.
static bool Changed(const fs::path& path)
{
    if (changeObserver)
        changeObserver(path);
    return true;
}

// Goes through ReadBytes, so the same checks apply and the bytes arrive unconverted, line endings
// included.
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
    // Links are followed, so a link to a regular file passes. A missing path and a folder get the
    // same message.
    if (!fs::is_regular_file(path, ec)) {
        SetError(error, "not a file: " + path.string());
        return std::nullopt;
    }
    // The size measured here decides how much is read. A file that reports 0, as those under /proc
    // do, comes back empty.
    const auto size = fs::file_size(path, ec);
    if (ec) {
        SetError(error, ec.message());
        return std::nullopt;
    }
    // Tested before the buffer is allocated, so the limit also bounds memory. A file of exactly
    // maxBytes is accepted.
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
    // A file that shrank after it was measured makes the read fail, so no partly filled buffer is
    // returned.
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) {
        SetError(error, "cannot read " + path.string());
        return std::nullopt;
    }
    return data;
}

namespace {

// "<name>.<pid>-<n>.tmp", created exclusively: unique among the writers of this process (the counter) and of
// every other live process (the id); a leftover of an earlier run with the same name is stepped over.
int CreateUniqueTemporary(const fs::path& path, fs::path& temp)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path.string() + "." + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".tmp";
        // O_EXCL makes the open fail with EEXIST when the name is taken, instead of opening
        // another writer's file.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only a taken name is worth another attempt. Other errors return at once with errno
        // intact for the caller's message.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

bool WriteAtomic(const fs::path& path, std::string_view content, std::string* error)
{
    std::error_code ec;
    // The error is not looked at here: if the folder is still missing, creating the temporary
    // fails and reports it.
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ec);
    fs::path temp;
    const int fd = CreateUniqueTemporary(path, temp);
    if (fd < 0) {
        SetError(error, "cannot create " + temp.string() + ": " + std::strerror(errno));
        return false;
    }
    size_t written = 0;
    // write may accept fewer bytes than asked. With 10 bytes of which 4 are taken, the next round
    // starts at offset 4 with 6 left. Empty content skips the loop and gives an empty file.
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            // Interrupted by a signal before anything was written, so the same range is tried
            // again.
            if (errno == EINTR)
                continue;
            SetError(error, "cannot write " + temp.string() + ": " + std::strerror(errno));
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename. Otherwise a crash could leave the target's name
    // on content that never got there.
    const bool synced = ::fsync(fd) == 0;
    // Saved because close below may overwrite errno.
    const int syncErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        SetError(error, "cannot flush " + temp.string() + ": " + std::strerror(synced ? errno : syncErrno));
        ::unlink(temp.c_str());
        return false;
    }
    // The temporary lies in the target's own folder, hence normally on the same file system, which
    // rename needs to replace the target in one step.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, "cannot replace " + path.string() + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk with its folder.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // The new content is already in place, so a folder that cannot be opened or flushed does not
    // turn the write into a failure.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return Changed(path);
}

bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

FileStamp StampOf(const fs::path& path)
{
    struct ::stat info {};
    // Any failure of stat gives the default stamp with exists false, so two stamps of a missing
    // file compare equal.
    if (::stat(path.c_str(), &info) != 0)
        return {};
    auto ns = [](const ::timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    // Device and inode reveal a file replaced by a rename even when size and modification time
    // match. The times are whole nanoseconds: 2 s and 5 ns give 2000000005.
    return {true, std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::uint64_t(info.st_size), ns(info.st_mtim), ns(info.st_ctim)};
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
    // Removing a path that does not exist is no error: Remove then succeeds and still notifies the
    // observer. A folder goes only when it is empty.
    fs::remove(path, ec);
    if (ec) {
        SetError(error, ec.message());
        return false;
    }
    return Changed(path);
}

bool Rename(const fs::path& from, const fs::path& to, std::string* error)
{
    std::error_code ec;
    // An existing file at the destination is replaced. The observer is later told the destination
    // only, not the old name.
    fs::rename(from, to, ec);
    if (ec) {
        SetError(error, ec.message());
        return false;
    }
    return Changed(to);
}

std::vector<std::string> List(const fs::path& directory)
{
    std::vector<std::string> names;
    std::error_code ec;
    // An error part way ends the loop, and the names gathered so far are still returned.
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// The numbers n of the "<name>.corrupt-<n>" files beside `path`, ascending.
std::vector<long long> SetAsideNumbers(const fs::path& path)
{
    const std::string prefix = path.filename().string() + ".corrupt-";
    std::vector<long long> numbers;
    for (const std::string& name : List(path.parent_path().empty() ? fs::path(".") : path.parent_path())) {
        // At least one character must follow the prefix, because all_of accepts an empty string
        // and stoll would throw on it. The limit of 15 digits keeps stoll within range.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 || name.size() - prefix.size() > 15)
            continue;
        const std::string digits = name.substr(prefix.size());
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            numbers.push_back(std::stoll(digits));
    }
    // List sorts as text, where "10" comes before "2", so the numbers need their own sort.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

fs::path SetAsidePath(const fs::path& path, long long n) { return path.string() + ".corrupt-" + std::to_string(n); }

template <class Place>
SetAsideResult SetAside(const fs::path& path, int keep, Place place)
{
    SetAsideResult result;
    std::vector<long long> numbers = SetAsideNumbers(path);
    // One above the highest, not the first gap: with 3 and 7 present the new copy is 8.
    const fs::path aside = SetAsidePath(path, numbers.empty() ? 1 : numbers.back() + 1);
    // Old copies are pruned only after the new one is in place, so a failure here costs none of
    // them.
    if (!place(path, aside))
        return result;
    result.path = aside;
    // The copy just made counts among the kept ones.
    const std::size_t older = std::max<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(numbers.size()) - (std::max(keep, 1) - 1), 0);
    // With keep 5 and six earlier copies, older is 6 - (5 - 1) = 2: the two lowest numbers go, and
    // four old copies plus the new one stay. A keep below 1 counts as 1. The subtraction is signed
    // so that few copies give 0 instead of wrapping.
    for (std::size_t i = 0; i < older; ++i)
        if (Remove(SetAsidePath(path, numbers[i])))
            ++result.removedOlder;
    return result;
}

} // namespace

SetAsideResult MoveAside(const fs::path& path, int keep)
{
    return SetAside(path, keep, [](const fs::path& from, const fs::path& to) { return Rename(from, to); });
}

SetAsideResult CopyAside(const fs::path& path, int keep)
{
    return SetAside(path, keep, [](const fs::path& from, const fs::path& to) {
        const auto bytes = ReadBytes(from);
        return bytes && WriteAtomic(to, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    });
}

int RemoveStaleTemporaries(const fs::path& directory)
{
    int removed = 0;
    std::error_code ec;
    const auto options = fs::directory_options::skip_permission_denied;
    for (fs::recursive_directory_iterator it(directory, options, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        std::error_code typeError;
        // is_regular_file follows links, so the link test is needed to leave a link named "*.tmp"
        // alone.
        if (file.extension() == ".tmp" && it->is_regular_file(typeError) && !it->is_symlink(typeError) && Remove(file))
            ++removed;
    }
    return removed;
}

} // namespace vk::files
