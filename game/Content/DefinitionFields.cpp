/*
 * Loads a JSON asset and copies its members one by one into variables that the caller has already
 * filled with defaults. A missing key leaves its variable alone without a word, while a value of
 * the wrong type or range leaves it alone and passes the key to Reject. This relies on the
 * converters writing their output only on success. LogRejected reports the rejected keys in one
 * warning, so it belongs after the last Read.
 */
#include "Content/DefinitionFields.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace velkaro {

namespace {

// Whole numbers only, and only those an int holds: 25.0 is accepted, 25.5 and 1e12 are not.
bool ToInt(const nlohmann::json& value, int& out)
{
    // This test has to come before the signed read below: 18446744073709551615 read as a signed
    // 64-bit number would wrap to -1 and pass the range check.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return false;
    if (value.is_number_integer()) {
        const auto wide = value.get<std::int64_t>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(wide);
        return true;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // The range is checked before the cast, because converting a double that does not fit an
        // int is undefined behaviour.
        if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

bool ToFloat(const nlohmann::json& value, float& out)
{
    if (!value.is_number())
        return false;
    const double d = value.get<double>();
    // A double can exceed what a float holds: 1e39 is rejected, as the largest float is about
    // 3.4e38. Ordinary rounding, as with 0.1, is accepted.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(d);
    return true;
}

bool ToString(const nlohmann::json& value, std::string& out)
{
    if (!value.is_string())
        return false;
    out = value.get<std::string>();
    return true;
}

// A list is taken whole or not at all: one bad element keeps the default list.
template <typename T, typename Convert>
bool ToList(const nlohmann::json& value, std::vector<T>& out, Convert convert)
{
    if (!value.is_array())
        return false;
    // The elements are collected apart from the output, so a failure halfway leaves the old list
    // whole. An empty array is valid and replaces the defaults with an empty list.
    std::vector<T> items(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        if (!convert(value[i], items[i]))
            return false;
    out = std::move(items);
    return true;
}

} // namespace

std::optional<nlohmann::json> LoadDefinitionAsset(const std::string& resourcePath, const char* tag)
{
    vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return std::nullopt;
    // Missing text counts as an absent asset and stays silent; only text that is present but
    // unusable is logged.
    const auto text = engine->resources().LoadText(resourcePath);
    if (!text)
        return std::nullopt;
    // With the last argument false, bad text comes back as a discarded value instead of an
    // exception.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        vk::Log::Warning(tag, "Asset " + resourcePath + " is not a readable JSON object; skipped.");
        return std::nullopt;
    }
    return doc;
}

// The pointer leads into doc_ itself, so it is valid only as long as doc_ is alive and unchanged.
const nlohmann::json* DefinitionFields::Find(const char* key) const
{
    const auto it = doc_.find(key);
    return it == doc_.end() ? nullptr : &*it;
}

void DefinitionFields::Read(const char* key, std::string& out)
{
    // A member written as null is still found, so it fails the conversion and is rejected rather
    // than treated as missing.
    if (const nlohmann::json* v = Find(key); v && !ToString(*v, out))
        Reject(key);
}

void DefinitionFields::Read(const char* key, bool& out)
{
    if (const nlohmann::json* v = Find(key)) {
        if (v->is_boolean())
            out = v->get<bool>();
        else
            Reject(key);
    }
}

void DefinitionFields::Read(const char* key, int& out)
{
    if (const nlohmann::json* v = Find(key); v && !ToInt(*v, out))
        Reject(key);
}

void DefinitionFields::Read(const char* key, float& out)
{
    if (const nlohmann::json* v = Find(key); v && !ToFloat(*v, out))
        Reject(key);
}

void DefinitionFields::Read(const char* key, vk::Color& out)
{
    const nlohmann::json* v = Find(key);
    if (!v)
        return;
    // Alpha starts at 1, so [0.2, 0.4, 0.6] reads as an opaque colour. The channels are gathered
    // here first, so that a bad third one does not leave the output half changed.
    float channels[4] = {0, 0, 0, 1};
    const bool sized = v->is_array() && (v->size() == 3 || v->size() == 4);
    bool ok = sized;
    for (std::size_t i = 0; ok && i < v->size(); ++i)
        ok = ToFloat((*v)[i], channels[i]);
    if (!ok) {
        Reject(key);
        return;
    }
    out = vk::Color(channels[0], channels[1], channels[2], channels[3]);
}


void DefinitionFields::Read(const char* key, std::vector<std::string>& out)
{
    if (const nlohmann::json* v = Find(key); v && !ToList(*v, out, ToString))
        Reject(key);
}

void DefinitionFields::Read(const char* key, std::vector<float>& out)
{
    if (const nlohmann::json* v = Find(key); v && !ToList(*v, out, ToFloat))
        Reject(key);
}

void DefinitionFields::Read(const char* key, std::vector<int>& out)
{
    if (const nlohmann::json* v = Find(key); v && !ToList(*v, out, ToInt))
        Reject(key);
}

// Accepts a name or its position: with the names {"Low", "High"}, both "High" and 1 give 1, while
// 2 and "high" are rejected. The names must therefore be listed in the order of the enum's values,
// starting at 0. False means that value was not changed, whether the key was missing or rejected.
bool DefinitionFields::ReadEnumValue(const char* key, int& value, std::initializer_list<const char*> names)
{
    const nlohmann::json* v = Find(key);
    if (!v)
        return false;
    const int count = static_cast<int>(names.size());
    int parsed = -1;
    if (v->is_string()) {
        int index = 0;
        for (const char* name : names) {
            if (v->get<std::string>() == name)
                parsed = index;
            ++index;
        }
    } else if (!ToInt(*v, parsed)) {
        parsed = -1;
    }
    if (parsed < 0 || parsed >= count) {
        Reject(key);
        return false;
    }
    value = parsed;
    return true;
}

// The list is not cleared, so a second call logs the same warning again.
void DefinitionFields::LogRejected(const char* tag, const std::string& resourcePath) const
{
    if (rejected_.empty())
        return;
    std::string names;
    for (const auto& name : rejected_)
        names += (names.empty() ? "" : ", ") + name;
    vk::Log::Warning(tag, "Asset " + resourcePath + " has unreadable members (" + names + "); their defaults apply.");
}

} // namespace velkaro
