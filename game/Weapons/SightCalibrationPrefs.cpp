/*
 * Reads and writes sight calibration records as separate float keys in the engine's settings
 * store. A scope is normalised before it becomes part of a key, so different spellings of one name
 * reach the same record. An integer "active" key marks a record as present. TryLoad looks under
 * the scope first and then under the unscoped keys, copying what it finds there to the scope.
 */
#include "Weapons/SightCalibrationPrefs.h"

#include "Content/IdText.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"

#include <cmath>
#include <limits>

namespace velkaro {
namespace {

vk::SettingsStore* Store()
{
    vk::Engine* engine = vk::Engine::Current();
    return engine ? &engine->settings() : nullptr;
}

bool ReadRecord(const vk::SettingsStore& store, std::string_view scope, SightCalibrationRecord& record)
{
    // Returns before touching the record, so a failed read leaves the caller's values as they
    // were.
    if (store.GetInt(SightCalibrationPrefs::BuildKey(scope, "active"), 0) != 1)
        return false;
    // The fallback serves twice: for a key the store lacks and for a stored value that is NaN or
    // infinite.
    const auto f = [&](std::string_view suffix, float fallback) {
        const float v = store.GetFloat(SightCalibrationPrefs::BuildKey(scope, suffix), fallback);
        return std::isfinite(v) ? v : fallback;
    };
    record.offset = {f("offset.x", 0), f("offset.y", 0)};
    record.rotation = {f("rot.x", 0), f("rot.y", 0), f("rot.z", 0)};
    record.correction = SightCalibrationPrefs::NormalizeCorrection(
        vk::Quat(f("corr.w", 1), f("corr.x", 0), f("corr.y", 0), f("corr.z", 0)));
    return true;
}

void WriteRecord(vk::SettingsStore& store, std::string_view scope, const SightCalibrationRecord& record)
{
    const auto set = [&](std::string_view suffix, float v) { store.SetFloat(SightCalibrationPrefs::BuildKey(scope, suffix), v); };
    store.SetInt(SightCalibrationPrefs::BuildKey(scope, "active"), 1);
    set("offset.x", record.offset.x);
    set("offset.y", record.offset.y);
    set("rot.x", record.rotation.x);
    set("rot.y", record.rotation.y);
    set("rot.z", record.rotation.z);
    // Normalised on writing as well as on reading, so the store receives a unit rotation whatever
    // the caller passed.
    const vk::Quat c = SightCalibrationPrefs::NormalizeCorrection(record.correction);
    set("corr.x", c.x);
    set("corr.y", c.y);
    set("corr.z", c.z);
    set("corr.w", c.w);
    if (!store.Save())
        vk::Log::Warning("SightCalibration", "Failed to save the sight calibration; it holds for this run only.");
}

} // namespace

std::string SightCalibrationPrefs::NormalizeScope(std::string_view scope)
{
    const std::string trimmed = TrimText(scope);
    std::string out;
    out.reserve(trimmed.size());
    // Works on bytes, so a letter that takes two bytes in UTF-8 becomes two underscores.
    for (unsigned char c : trimmed) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        out.push_back(kept ? char(c) : '_');
    }
    // A name with no kept letter, digit or hyphen, such as "!!!", becomes "___" and then empty,
    // which BuildKey treats as the unscoped record.
    const size_t first = out.find_first_not_of('_');
    if (first == std::string::npos)
        return {};
    return out.substr(first, out.find_last_not_of('_') - first + 1);
}

std::string SightCalibrationPrefs::BuildKey(std::string_view scope, std::string_view suffix)
{
    // Normalising a normalised scope changes nothing, so callers may pass either form.
    const std::string normalized = NormalizeScope(scope);
    std::string key(KeyPrefix);
    if (!normalized.empty())
        key.append("scope.").append(normalized).append(".");
    return key.append(suffix);
}

vk::Quat SightCalibrationPrefs::NormalizeCorrection(const vk::Quat& rotation)
{
    const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                                   rotation.w * rotation.w);
    // The finite test catches NaN and squares that overflow. No positive float lies below
    // denorm_min, so the second test is there for a length of zero.
    if (!std::isfinite(length) || length < std::numeric_limits<float>::denorm_min())
        return vk::math::Identity();
    return vk::Quat(rotation.w / length, rotation.x / length, rotation.y / length, rotation.z / length);
}

bool SightCalibrationPrefs::TryLoad(std::string_view scope, SightCalibrationRecord& record)
{
    // Reset first, so the return without a store also leaves the defaults in the record.
    record = {};
    vk::SettingsStore* store = Store();
    if (!store)
        return false;
    const std::string normalized = NormalizeScope(scope);
    if (ReadRecord(*store, normalized, record))
        return true;
    // A record from before each weapon had its own becomes this weapon's.
    if (!normalized.empty() && ReadRecord(*store, {}, record)) {
        // The unscoped record stays in place, so another weapon without its own can adopt it
        // later.
        WriteRecord(*store, normalized, record);
        return true;
    }
    record = {};
    return false;
}

void SightCalibrationPrefs::Save(std::string_view scope, const SightCalibrationRecord& record)
{
    if (vk::SettingsStore* store = Store())
        WriteRecord(*store, NormalizeScope(scope), record);
}

} // namespace velkaro
