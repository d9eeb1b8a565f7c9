#pragma once
// Key-value store of the player's choices: int, float and string values under string keys, kept in
// memory and written on Save() to a JSON file, atomically. A missing file reads as empty; a corrupt one
// reads as empty, is logged and is moved aside so that the next Save() does not lose it silently.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace vk {

class SettingsStore {
public:
    // An empty path keeps everything in memory (Save() then does nothing). A read-only store (another
    // program owns the data directory) reads the file but never changes it: Save() keeps the values in
    // memory and says once that they are not stored.
    explicit SettingsStore(std::filesystem::path file = {}, bool readOnly = false);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file when something changed since the last save. Returns false (and logs) on failure.
    bool Save();
    // Re-reads the file, dropping unsaved changes.
    void Reload();
    const std::filesystem::path& file() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool readOnly_ = false;
    bool toldReadOnly_ = false;
};

} // namespace vk
