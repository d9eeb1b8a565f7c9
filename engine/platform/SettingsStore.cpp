/*
 * Loads a JSON settings file into one sorted map of int, float and string values, serves typed
 * reads from it and writes it back. The constructor calls Reload, so a store is filled before its
 * first read. Setters and deletes touch only the map and mark it dirty; Save writes when that mark
 * is set and clears it after a successful write.
 */
#include "engine/platform/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace vk {

namespace {
constexpr const char* Tag = "Settings";
}

SettingsStore::SettingsStore(std::filesystem::path file, bool readOnly) : file_(std::move(file)), readOnly_(readOnly)
{
    Reload();
}

void SettingsStore::Reload()
{
    // Cleared before the early returns below, so a missing, unreadable or corrupt file leaves an
    // empty store with nothing to save.
    values_.clear();
    dirty_ = false;
    if (file_.empty() || !files::Exists(file_))
        return;
    std::string error;
    auto text = files::ReadText(file_, &error);
    if (!text) {
        Log::Warning(Tag, "Cannot read " + file_.string() + ": " + error);
        return;
    }
    // Format: {"ints": {...}, "floats": {...}, "strings": {...}} so each value keeps its kind.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    // With exceptions off, parse reports bad syntax as a discarded value; valid JSON whose top
    // level is not an object, such as [1], counts as corrupt too.
    if (doc.is_discarded() || !doc.is_object()) {
        if (readOnly_) {
            Log::Error(Tag, "Settings file " + file_.string() + " is corrupt; starting empty.");
            return;
        }
        const auto aside = files::MoveAside(file_);
        Log::Error(Tag, "Settings file " + file_.string() + " is corrupt; starting empty" +
                            (aside.path.empty() ? std::string(".") : ", kept as " + aside.path.string() + "."));
        if (aside.removedOlder > 0)
            Log::Warning(Tag, "Kept the newest " + std::to_string(files::SetAsideCopiesKept) + " corrupt settings files; removed " +
                                  std::to_string(aside.removedOlder) + " older.");
        return;
    }
    // Gathers rejects from all sections, so one warning covers the file however many entries were
    // dropped.
    bool skipped = false;
    auto readSection = [&](const char* name, auto accept) {
        auto it = doc.find(name);
        if (it == doc.end())
            return;
        if (!it->is_object()) {
            skipped = true;
            return;
        }
        for (auto& [key, value] : it->items())
            if (!accept(key, value))
                skipped = true;
    };
    // Values that do not fit their kind are skipped like wrong types, never wrapped or made infinite.
    readSection("ints", [&](const std::string& key, const nlohmann::json& v) {
        // Unsigned values are checked before the signed read: 18446744073709551615 would turn into
        // -1 as a long long and pass the range test below.
        if (v.is_number_unsigned()) {
            if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return false;
        } else if (!v.is_number_integer()) {
            return false;
        }
        const long long i = v.get<long long>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return false;
        values_[key] = static_cast<int>(i);
        return true;
    });
    readSection("floats", [&](const std::string& key, const nlohmann::json& v) {
        if (!v.is_number())
            return false;
        const double d = v.get<double>();
        // A JSON number can be finite as a double yet too large for a float: 1e39 is rejected, the
        // largest float being about 3.4e38.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return false;
        values_[key] = static_cast<float>(d);
        return true;
    });
    readSection("strings", [&](const std::string& key, const nlohmann::json& v) {
        if (!v.is_string())
            return false;
        // One map holds all kinds, so a key present in several sections keeps the value read last:
        // strings over floats over ints.
        values_[key] = v.get<std::string>();
        return true;
    });
    // A member outside the three kinds (a flat {"key": value} file written by hand) is read as nothing.
    for (const auto& [name, section] : doc.items())
        if (name != "ints" && name != "floats" && name != "strings")
            skipped = true;
    if (skipped)
        Log::Warning(Tag, "Ignored malformed entries in " + file_.string() + ".");
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const
{
    auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    // A key stored as another kind yields the default, not a conversion: after SetFloat("x", 2),
    // GetInt("x", 7) returns 7.
    if (auto* v = std::get_if<int>(&it->second))
        return *v;
    return defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const
{
    auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    if (auto* v = std::get_if<float>(&it->second))
        return *v;
    return defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    auto it = values_.find(key);
    if (it == values_.end())
        return std::string(defaultValue);
    if (auto* v = std::get_if<std::string>(&it->second))
        return *v;
    return std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value)
{
    values_[std::string(key)] = value;
    dirty_ = true;
}

void SettingsStore::SetFloat(std::string_view key, float value)
{
    // JSON cannot hold NaN or infinity; the library would write null, which Reload rejects, so 0
    // is stored instead.
    values_[std::string(key)] = std::isfinite(value) ? value : 0.0f;
    dirty_ = true;
}

void SettingsStore::SetString(std::string_view key, std::string_view value)
{
    values_[std::string(key)] = std::string(value);
    dirty_ = true;
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::DeleteKey(std::string_view key)
{
    auto it = values_.find(key);
    // Deleting an absent key leaves dirty_ as it was, so it causes no write by itself.
    if (it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void SettingsStore::DeleteAll()
{
    values_.clear();
    dirty_ = true;
}

bool SettingsStore::Save()
{
    // Tested before the read-only case, so a read-only store reports failure only when there are
    // changes it cannot store.
    if (file_.empty() || !dirty_)
        return true;
    if (readOnly_) {
        if (!toldReadOnly_)
            Log::Warning(Tag, "Settings are not saved: another program is using the data folder.");
        toldReadOnly_ = true;
        // dirty_ stays set, so later calls fail again, but without repeating the warning.
        return false;
    }
    // The three sections are written even when empty. ordered_json keeps insertion order, so keys
    // follow the map's sorting within each.
    nlohmann::ordered_json doc = {{"ints", nlohmann::ordered_json::object()},
                                  {"floats", nlohmann::ordered_json::object()},
                                  {"strings", nlohmann::ordered_json::object()}};
    for (const auto& [key, value] : values_) {
        if (auto* i = std::get_if<int>(&value))
            doc["ints"][key] = *i;
        else if (auto* f = std::get_if<float>(&value))
            doc["floats"][key] = *f;
        else
            doc["strings"][key] = std::get<std::string>(value);
    }
    std::string error;
    // The replace handler substitutes invalid UTF-8 in strings, where the default handler would
    // throw.
    if (!files::WriteAtomic(file_, doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace), &error)) {
        // The changes stay marked as unsaved, so a later Save tries again.
        Log::Error(Tag, "Failed to save settings: " + error);
        return false;
    }
    dirty_ = false;
    return true;
}

} // namespace vk
