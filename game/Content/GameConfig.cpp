/*
 * Reads the configuration asset into a GameConfig whose members already hold their defaults. The
 * small readers share one rule: a missing key leaves the member alone, and a wrong type leaves it
 * alone too but sets a shared flag, so the caller logs one line for the whole asset. Definition
 * lists are loaded path by path while the configuration is read, so an engine must be current.
 */
#include "Content/GameConfig.h"

#include "Content/RangeLevelDefinition.h"
#include "Content/TargetDefinition.h"
#include "Content/WeaponDefinition.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

#include <nlohmann/json.hpp>

namespace velkaro {

namespace {

constexpr const char* Tag = "GameConfig";

template <typename T>
void ReadNumber(const nlohmann::json& doc, const char* key, T& out, bool& bad)
{
    auto it = doc.find(key);
    if (it == doc.end())
        return;
    // The flag is only raised here, never cleared, so one bad member stays known through all the
    // later reads.
    if (!it->is_number()) {
        bad = true;
        return;
    }
    out = it->get<T>();
}

void ReadString(const nlohmann::json& doc, const char* key, std::string& out, bool& bad)
{
    auto it = doc.find(key);
    if (it == doc.end())
        return;
    if (!it->is_string()) {
        bad = true;
        return;
    }
    out = it->get<std::string>();
}

// A definition list names the definition assets by resource path; each that loads is kept in order.
template <typename Definition>
void ReadDefinitions(const nlohmann::json& doc, const char* key, std::vector<std::shared_ptr<Definition>>& out, bool& bad)
{
    auto it = doc.find(key);
    if (it == doc.end())
        return;
    if (!it->is_array()) {
        bad = true;
        return;
    }
    for (const auto& entry : *it) {
        if (!entry.is_string()) {
            bad = true;
            // A bad entry costs only itself; the paths after it are still loaded.
            continue;
        }
        const std::string path = entry.get<std::string>();
        if (auto definition = Definition::Load(path))
            out.push_back(std::move(definition));
        else
            vk::Log::Warning(Tag, "Definition asset missing: " + path);
    }
}

} // namespace

// Null means there is no engine or no such asset, while a malformed asset still yields a usable
// object with defaults. Callers must therefore test the pointer.
std::shared_ptr<GameConfig> GameConfig::Load(const std::string& resourcePath)
{
    vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return nullptr;
    auto text = engine->resources().LoadText(resourcePath);
    if (!text)
        return nullptr;
    auto config = std::make_shared<GameConfig>();
    // The last argument turns parse exceptions off; a syntax error comes back as a discarded
    // value, tested next. Valid JSON that is not an object is turned away with it, as the readers
    // look members up by key.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        vk::Log::Warning(Tag, "Config asset " + resourcePath + " is malformed; using defaults.");
        return config;
    }
    bool bad = false;
    ReadNumber(doc, "aimSensitivity", config->aimSensitivity, bad);
    ReadNumber(doc, "aimSmoothing", config->aimSmoothing, bad);
    ReadNumber(doc, "fireCooldownSeconds", config->fireCooldownSeconds, bad);
    ReadString(doc, "selectedWeaponId", config->selectedWeaponId, bad);
    ReadString(doc, "selectedLevelId", config->selectedLevelId, bad);
    ReadString(doc, "selectedTargetId", config->selectedTargetId, bad);
    ReadDefinitions(doc, "weaponDefinitions", config->weaponDefinitions, bad);
    ReadDefinitions(doc, "levelDefinitions", config->levelDefinitions, bad);
    ReadDefinitions(doc, "targetDefinitions", config->targetDefinitions, bad);
    if (bad)
        vk::Log::Warning(Tag, "Config asset " + resourcePath + " has members of the wrong type; their defaults apply.");
    return config;
}

} // namespace velkaro
