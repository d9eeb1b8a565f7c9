#pragma once
// A weapon described entirely by data: magazine, round budget, cooldown, accuracy, the gun model's
// placement and six profiles (ballistics, audio, effects, hotspots, recoil, haptics). Definitions are
// data assets under "Weapons" loaded once when the catalog is built; the active one configures the
// weapon state, controller, ballistics, view and haptics. A profile may be absent (an asset can set it
// to null); readers then use their own defaults.
#include "Content/WeaponAudioProfile.h"
#include "Content/WeaponBallisticsProfile.h"
#include "Content/WeaponEffectsProfile.h"
#include "Content/WeaponHapticsProfile.h"
#include "Content/WeaponRecoilProfile.h"
#include "Input/WeaponHotspotProfile.h"

#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace velkaro {

struct WeaponDefinition {
    std::string weaponId = "m1911"; // catalog key, compared trimmed and ignoring case
    std::string displayName = "M1911";
    std::string ammoLabel = ".45 ACP";
    int magazineSize = 7;
    int totalMagazines = 5; // the seated one included; used when shots are not limited per round
    bool startWithMagazine = true;
    bool chamberLoadedOnStart = false;
    int shotsPerRound = 10;
    bool limitShotsPerRound = true;
    float fireCooldownSeconds = 0.25f; // 0 or less: the configuration's value applies
    float mechanicalAccuracyMoa = 3.5f;
    bool endOnLastMagazineDiscarded = true;
    std::string ammoTypeId = "45ACP";
    float weaponWeightKg = 1.1f;
    std::string resourceRoot = "Weapons/m1911";
    std::string legacyResourceRoot;
    std::string gunPrefabResourcePath = "Prefabs/M1911 Handgun_Black_Shooting";
    vk::Vec3 gunLocalPosition{0, -0.02f, 0};
    vk::Vec3 gunLocalEuler{0, 0, 0};
    // The models are built at the pistols' real size, so 1 draws them true to the eye at arm's length.
    float gunLocalScale = 1;
    // The model is at its pistol's real size: placed for play it keeps gunLocalScale, without the size
    // normalisation against the M1911 and the Glock 19's gameplay scale (meant for models of other units).
    bool gunModelTrueScale = true;
    vk::Vec3 fallbackMuzzleLocalPosition{0, 0.01f, 0.78f};
    std::shared_ptr<WeaponBallisticsProfile> ballistics = std::make_shared<WeaponBallisticsProfile>();
    std::shared_ptr<WeaponAudioProfile> audio = std::make_shared<WeaponAudioProfile>();
    std::shared_ptr<WeaponEffectsProfile> effects = std::make_shared<WeaponEffectsProfile>();
    std::shared_ptr<WeaponHotspotProfile> hotspots = std::make_shared<WeaponHotspotProfile>();
    std::shared_ptr<WeaponRecoilProfile> recoil = std::make_shared<WeaponRecoilProfile>();
    std::shared_ptr<WeaponHapticsProfile> haptics = std::make_shared<WeaponHapticsProfile>();
    std::string menuTitle = "M1911 Competition";
    std::string menuCapacityText = "7+1 rounds";

    // The definition asset at a resource path, read through the current engine's resources; absent
    // when there is no such asset. Members the asset leaves out keep the defaults above; a member of
    // the wrong type or an unknown member is reported in one log line and the rest is still read; an
    // asset that is not a JSON object (truncated, garbage) logs one line and yields the defaults.
    // Loading the same path again while the first definition is still held returns that same object,
    // so a catalog listing one asset twice sees it as one entry.
    static std::shared_ptr<WeaponDefinition> Load(const std::string& resourcePath);
};

} // namespace velkaro
