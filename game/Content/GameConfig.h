#pragma once
// The application's configuration asset ("GameConfig"): aim and fire defaults and the content
// catalogs' sources. Loaded once at start-up; values missing from the asset keep these defaults.
#include <memory>
#include <string>
#include <vector>

namespace velkaro {

struct WeaponDefinition;
struct RangeLevelDefinition;
struct TargetDefinition;

struct GameConfig {
    float aimSensitivity = 1;
    float aimSmoothing = 0.15f;
    float fireCooldownSeconds = 0.2f;
    std::vector<std::shared_ptr<WeaponDefinition>> weaponDefinitions;
    std::string selectedWeaponId;
    std::vector<std::shared_ptr<RangeLevelDefinition>> levelDefinitions;
    std::string selectedLevelId = "indoor_range";
    std::vector<std::shared_ptr<TargetDefinition>> targetDefinitions;
    std::string selectedTargetId = "b6";

    // Reads the asset at `resourcePath` through the current engine's resources. The definition lists
    // may name resource paths of definition assets or hold them inline. Absent when the asset is
    // missing; a malformed asset logs one line and yields the defaults.
    static std::shared_ptr<GameConfig> Load(const std::string& resourcePath = "GameConfig");
};

} // namespace velkaro
