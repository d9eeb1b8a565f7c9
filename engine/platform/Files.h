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
// crash or a full disk leaves either the old or the new content, never a mix.
bool WriteAtomic(const std::filesystem::path& path, std::string_view content, std::string* error = nullptr);
bool Exists(const std::filesystem::path& path);
bool IsDirectory(const std::filesystem::path& path);
bool CreateDirectories(const std::filesystem::path& path, std::string* error = nullptr);
bool Remove(const std::filesystem::path& path, std::string* error = nullptr);
bool Rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error = nullptr);
// Names of the entries directly inside a directory, sorted; empty when it cannot be read.
std::vector<std::string> List(const std::filesystem::path& directory);
// Moves a damaged file aside as "<name>.corrupt-<n>" so it is kept for inspection and not overwritten.
// Returns the new path, or empty on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path);

} // namespace vk::files
