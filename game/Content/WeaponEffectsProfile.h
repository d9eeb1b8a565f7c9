#pragma once
// Model templates of the muzzle flash, cases, rounds and magazines, and how the magazine is shown.
// Part of a WeaponDefinition; read when the gun view and its animation are configured.
#include <string>

namespace velkaro {

struct WeaponEffectsProfile {
    std::string muzzleFlashPrefabResourcePath = "Prefabs/MuzzleFlash";
    std::string casingPrefabResourcePath = "Prefabs/45ACP Bullet_Casing";
    std::string liveRoundPrefabResourcePath = "Prefabs/45ACP Bullet";
    std::string magazinePrefabResourcePath = "Prefabs/M1911 Magazine_Black_Full";
    std::string magazineFullPrefabResourcePath = "Prefabs/M1911 Magazine_Black_Full";
    bool forceFullMagazineVisual = true;
    bool showAllRoundsInFullMagazine = true;
    bool hideLooseAmmoInGun = false;
};

} // namespace velkaro
