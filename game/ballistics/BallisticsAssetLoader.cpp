/*
 * Builds projectile, environment and simulation settings objects from JSON text. Each load
 * function fetches the text through the running engine and passes it to the matching parse
 * function, which unwraps one named member, copies the fields it finds over a freshly made
 * object's defaults and validates the result. A null result means there was no text or it was not
 * a JSON object; a field of the wrong type costs only a warning and keeps its default. The
 * resource path travels along as the source name used in those warnings.
 */
#include "ballistics/BallisticsAssetLoader.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>

namespace velkaro {

namespace {

using nlohmann::json;
constexpr std::string_view Tag = "BallisticsAssets";

void BadType(std::string_view source, std::string_view field, std::string_view wanted)
{
    vk::Log::Warning(Tag, std::string(source) + ": " + std::string(field) + " is not " + std::string(wanted) +
                              "; keeping the default.");
}

// The value already in out is the default, so an absent field changes nothing and is not logged,
// while a field of the wrong type is logged and leaves out as it was.
void ReadFloat(const json& object, const char* name, float& out, std::string_view source)
{
    const auto it = object.find(name);
    if (it == object.end())
        return;
    if (it->is_number())
        out = it->get<float>();
    else
        BadType(source, name, "a number");
}

void ReadInt(const json& object, const char* name, std::int32_t& out, std::string_view source)
{
    const auto it = object.find(name);
    if (it == object.end())
        return;
    // Clamped as a double before the cast, because converting a double outside the int range is
    // undefined behaviour. 3e9 becomes 2147483647, and a fraction is cut towards zero, so 12.9
    // becomes 12.
    if (it->is_number())
        out = static_cast<std::int32_t>(std::clamp(it->get<double>(), -2147483648.0, 2147483647.0));
    else
        BadType(source, name, "a number");
}

// Accepts either notation, but always all three components. An array of two numbers, or an object
// without z, is logged and leaves the whole vector at its default.
void ReadVec3(const json& object, const char* name, vk::Vec3& out, std::string_view source)
{
    const auto it = object.find(name);
    if (it == object.end())
        return;
    // [x, y, z] or {"x":..,"y":..,"z":..}
    if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() && (*it)[2].is_number()) {
        out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        return;
    }
    // The contains tests must come before the lookups: on a const JSON object, operator[] requires
    // that the key exists.
    if (it->is_object() && it->contains("x") && it->contains("y") && it->contains("z") && (*it)["x"].is_number() &&
        (*it)["y"].is_number() && (*it)["z"].is_number()) {
        out = {(*it)["x"].get<float>(), (*it)["y"].get<float>(), (*it)["z"].get<float>()};
        return;
    }
    BadType(source, name, "a vector of three numbers");
}

// The asset's one member; absent (logged) when the text is not a JSON object. A missing or
// mistyped member gives an empty object, so every field keeps its default.
std::optional<json> Member(std::string_view text, const char* member, std::string_view source)
{
    // Exceptions are off, so malformed text gives a discarded value that is tested below instead
    // of throwing.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        vk::Log::Warning(Tag, std::string(source) + " is not a JSON object.");
        return std::nullopt;
    }
    const auto it = root.find(member);
    // An empty object, unlike nullopt, lets the caller carry on: each lookup finds nothing and the
    // caller still returns a validated default asset.
    if (it == root.end())
        return json::object();
    if (!it->is_object()) {
        BadType(source, member, "an object");
        return json::object();
    }
    return *it;
}

// Without a running engine this gives no text, and the load functions then return null without
// logging anything themselves.
std::optional<std::string> Text(std::string_view resourcePath)
{
    vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return std::nullopt;
    return engine->resources().LoadText(resourcePath);
}

} // namespace

std::shared_ptr<ProjectileSO> BallisticsAssetLoader::ParseProjectile(std::string_view text, std::string_view source)
{
    const auto data = Member(text, "projectile", source);
    if (!data)
        return nullptr;
    auto asset = std::make_shared<ProjectileSO>();
    Projectile& p = asset->projectile;
    ReadVec3(*data, "Origin", p.Origin, source);
    ReadVec3(*data, "Direction", p.Direction, source);
    ReadFloat(*data, "MuzzleVelocity", p.MuzzleVelocity, source);
    ReadFloat(*data, "BallisticCoefficient", p.BallisticCoefficient, source);
    ReadFloat(*data, "CrossSectionalArea", p.CrossSectionalArea, source);
    ReadFloat(*data, "ProjectileMass", p.ProjectileMass, source);
    ReadFloat(*data, "PublishedG1BallisticCoefficient", asset->publishedG1BallisticCoefficient, source);
    // This value sits on the asset and not in the projectile that is validated next, so it gets
    // its own lower limit here: -0.3 becomes 0.
    asset->publishedG1BallisticCoefficient = std::max(asset->publishedG1BallisticCoefficient, 0.0f);
    // Validation follows all the reads so that it sees the values from the text and not just the
    // defaults.
    p.Validate();
    return asset;
}

// Takes the same path as ParseProjectile: null only when the text is not a JSON object, defaults
// for whatever is absent or mistyped.
std::shared_ptr<EnvironmentSO> BallisticsAssetLoader::ParseEnvironment(std::string_view text, std::string_view source)
{
    const auto data = Member(text, "environment", source);
    if (!data)
        return nullptr;
    auto asset = std::make_shared<EnvironmentSO>();
    Environment& e = asset->environment;
    ReadFloat(*data, "Gravity", e.Gravity, source);
    ReadFloat(*data, "AirPressureAtmospheres", e.AirPressureAtmospheres, source);
    ReadFloat(*data, "Temperature", e.Temperature, source);
    ReadFloat(*data, "RelativeHumidity", e.RelativeHumidity, source);
    e.Validate();
    return asset;
}

std::shared_ptr<SimulationConfigSO> BallisticsAssetLoader::ParseSimulationConfig(std::string_view text, std::string_view source)
{
    const auto data = Member(text, "simulationConfig", source);
    if (!data)
        return nullptr;
    auto asset = std::make_shared<SimulationConfigSO>();
    SimulationConfig& c = asset->simulationConfig;
    ReadInt(*data, "MaxSimulationDistance", c.MaxSimulationDistance, source);
    ReadFloat(*data, "CustomUpdateFrequency", c.CustomUpdateFrequency, source);
    if (const auto it = data->find("UpdateFrequency"); it != data->end()) {
        // By name ("OnFixedUpdate") or by number (2); anything unknown paces like OnFixedUpdate.
        const std::string name = it->is_string() ? it->get<std::string>() : std::string();
        // Names must match exactly, including case. A value that is not a string leaves name empty
        // and falls through to the number test, which takes 2 but not 2.0; an unmatched string is
        // logged and keeps the default.
        if (name == "CustomTiming")
            c.UpdateFrequency = SimUpdateFrequency::CustomTiming;
        else if (name == "OnEveryFrame")
            c.UpdateFrequency = SimUpdateFrequency::OnEveryFrame;
        else if (name == "OnFixedUpdate")
            c.UpdateFrequency = SimUpdateFrequency::OnFixedUpdate;
        else if (it->is_number_integer())
            c.UpdateFrequency = static_cast<SimUpdateFrequency>(it->get<std::int32_t>());
        else
            BadType(source, "UpdateFrequency", "CustomTiming, OnEveryFrame, OnFixedUpdate or a number");
    }
    // Runs after the cast above, which stores any integer in the enum without checking that it
    // names a known mode.
    c.Validate();
    return asset;
}

// The path is passed on as the source, so warnings from parsing name the resource they came from.
std::shared_ptr<ProjectileSO> BallisticsAssetLoader::LoadProjectile(std::string_view resourcePath)
{
    const auto text = Text(resourcePath);
    return text ? ParseProjectile(*text, resourcePath) : nullptr;
}

std::shared_ptr<EnvironmentSO> BallisticsAssetLoader::LoadEnvironment(std::string_view resourcePath)
{
    const auto text = Text(resourcePath);
    return text ? ParseEnvironment(*text, resourcePath) : nullptr;
}

std::shared_ptr<SimulationConfigSO> BallisticsAssetLoader::LoadSimulationConfig(std::string_view resourcePath)
{
    const auto text = Text(resourcePath);
    return text ? ParseSimulationConfig(*text, resourcePath) : nullptr;
}

} // namespace velkaro
