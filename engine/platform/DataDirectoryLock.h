#pragma once
// Keeps one program at a time writing to a data directory, for as long as the lock object lives. The
// Engine takes it at start-up; a program that does not get it must leave the directory as it is.
//
// On POSIX this is an advisory lock on "<directory>/.lock" (flock): the system drops it when the program
// ends, even by a kill, so a crash never leaves the directory locked. Where a platform has no second
// process on one directory (a web page's storage), acquiring always succeeds.
#include <filesystem>
#include <string>

namespace vk {

class DataDirectoryLock {
public:
    enum class Wait { No, UntilFree };
    inline static constexpr const char* LockFileName = ".lock";

    // Tries to take the lock; with Wait::UntilFree blocks until the other program has let go.
    DataDirectoryLock(const std::filesystem::path& directory, Wait wait);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    bool held() const { return held_; }
    // Why the lock is not held: another program has it, or the lock file could not be opened.
    const std::string& error() const { return error_; }
    // Whether another program held it when this one first asked (so the caller can say it waited).
    bool wasBusy() const { return wasBusy_; }

private:
    int fd_ = -1;
    bool held_ = false;
    bool wasBusy_ = false;
    std::string error_;
};

} // namespace vk
