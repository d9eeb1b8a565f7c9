#pragma once
// A weapon described entirely by data. (Interim form: the complete definition with its six profiles
// replaces this.)
#include <memory>
#include <string>

namespace velkaro {

struct WeaponHotspotProfile {};

struct WeaponDefinition {
    std::string weaponId = "m1911";
    std::string displayName = "M1911";
    float fireCooldownSeconds = 0.25f;
    std::shared_ptr<WeaponHotspotProfile> hotspots;

    // The definition asset at a resource path; absent when missing.
    static std::shared_ptr<WeaponDefinition> Load(const std::string& resourcePath);
};

} // namespace velkaro
