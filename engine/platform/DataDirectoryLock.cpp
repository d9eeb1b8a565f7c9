/*
 * Takes an exclusive flock on a file in the directory and keeps the descriptor open as the lock
 * itself. The constructor does not throw on a failed open or lock, so callers must check held().
 */
#include "engine/platform/DataDirectoryLock.h"

#include <cerrno>
#include <cstring>

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace vk {

#if defined(__EMSCRIPTEN__)

DataDirectoryLock::DataDirectoryLock(const std::filesystem::path&, Wait) : held_(true) { (void)fd_; }
DataDirectoryLock::~DataDirectoryLock() = default;

#else

DataDirectoryLock::DataDirectoryLock(const std::filesystem::path& directory, Wait wait)
{
    const std::filesystem::path file = directory / LockFileName;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error_ = "cannot open " + file.string() + ": " + std::strerror(errno);
        return;
    }
    int result;
    // A signal can interrupt flock without deciding anything, so EINTR just retries. This first
    // attempt never blocks, which is how wasBusy_ learns of another holder before any waiting.
    while ((result = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result != 0 && errno == EWOULDBLOCK) {
        wasBusy_ = true;
        if (wait == Wait::UntilFree)
            while ((result = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
            }
    }
    if (result == 0) {
        held_ = true;
        return;
    }
    error_ = wasBusy_ ? "another program is using " + directory.string()
                      : "cannot lock " + file.string() + ": " + std::strerror(errno);
    ::close(fd_);
    // Marks the descriptor as closed so the destructor does not close it again.
    fd_ = -1;
}

DataDirectoryLock::~DataDirectoryLock()
{
    if (fd_ >= 0)
        ::close(fd_); // closing drops the lock
}

#endif

} // namespace vk
