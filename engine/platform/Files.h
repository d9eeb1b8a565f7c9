#pragma once
// Whole-file access for the program's own files. Every function reports failure through its return
// value and an error text; none throws.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::files {

std::optional<std::string> ReadText(const std::filesystem::path& path, std::string* error = nullptr);
std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path, std::string* error = nullptr,
                                                   std::uintmax_t maxBytes = UINTMAX_MAX);
// Writes to a temporary file beside the target, flushes it to disk and renames it over the target, so a
// crash or a full disk leaves either the old or the new content, never a mix. The temporary has a name of
// its own ("<name>.<process>-<n>.tmp"), so two writers never share one; a kill leaves it behind for
// RemoveStaleTemporaries.
bool WriteAtomic(const std::filesystem::path& path, std::string_view content, std::string* error = nullptr);
bool Exists(const std::filesystem::path& path);

// What a path is on disk now (which file, its size and its last change), to tell cheaply whether a file
// read earlier has changed since: a replacement, an edit or a removal gives another stamp. Two stamps of
// one file compare equal while nothing wrote it.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedNs = 0, changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::filesystem::path& path);
bool IsDirectory(const std::filesystem::path& path);
bool CreateDirectories(const std::filesystem::path& path, std::string* error = nullptr);
bool Remove(const std::filesystem::path& path, std::string* error = nullptr);
bool Rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error = nullptr);
// Names of the entries directly inside a directory, sorted; empty when it cannot be read.
std::vector<std::string> List(const std::filesystem::path& directory);

// A damaged file kept for inspection as "<name>.corrupt-<n>", n one above the highest already there, so it
// is never overwritten. Only the newest `keep` such copies of one file are kept; older ones are removed
// (`removedOlder` says how many, so the caller can say so).
struct SetAsideResult {
    std::filesystem::path path; // empty when the file could not be set aside
    int removedOlder = 0;
};
inline constexpr int SetAsideCopiesKept = 5;
// Renames the file aside (byte for byte: the same file under a new name).
SetAsideResult MoveAside(const std::filesystem::path& path, int keep = SetAsideCopiesKept);
// Leaves the file in place and writes an exact copy of it aside (atomically).
SetAsideResult CopyAside(const std::filesystem::path& path, int keep = SetAsideCopiesKept);

// Removes every "*.tmp" file under the directory and its subfolders (what interrupted WriteAtomic calls
// left). Only for a directory no one else writes to at the time. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& directory);

// Called with the path after every change the functions above make on disk (an atomic write, a removal,
// a rename, a file moved aside). A platform whose files live in memory until it copies them out (the
// web page's IndexedDB) persists them from here. One observer at a time; none to stop.
using ChangeObserver = void (*)(const std::filesystem::path& changed);
void SetChangeObserver(ChangeObserver observer);

} // namespace vk::files
