#pragma once
// The rates at which a shot turns the muzzle, from the shot's momentum: the bullet plus the powder
// gas leaving faster than it, acting along the bore above the hand. It pushes the gun back and turns
// the muzzle up about the wrist, and the right hand's grip turns it a little to the side. Stateless:
// WeaponView computes the rates per shot and hands them to the pose's recoil swing; they also scale
// the gun's kicks relative to the load they were drawn for.
#include "Weapons/WeaponViewSettings.h"
#include "engine/core/Math.h"

namespace velkaro {

class ShotRecoil {
public:
    // Pitch and yaw rates (degrees per second) for a muzzle velocity (m/s); zero without a usable load.
    static vk::Vec2 ComputeRates(const WeaponViewSettings::ShotRecoil& settings, float muzzleVelocity);
    // How strongly the gun's own kicks are drawn for a shot of these rates: 1 for the reference load.
    static float KickStrength(const WeaponViewSettings::ShotRecoil& settings, vk::Vec2 rates);
};

} // namespace velkaro
