#pragma once
// How the phone vibrates for a shot. Part of a WeaponDefinition; applied to the weapon haptics.
namespace velkaro {

struct WeaponHapticsProfile {
    bool enableShotHaptics = true;
    float shotHapticIntensity = 1;     // 0 to 1
    float minimumShotIntervalMs = 55;
};

} // namespace velkaro
