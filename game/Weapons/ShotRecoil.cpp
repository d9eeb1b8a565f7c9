/*
 * Turns a muzzle velocity and the load's settings into pitch and yaw rates, and a pitch rate into
 * a strength relative to a reference. Masses and inertias are held above small floors, so unset
 * settings cannot cause a division by zero.
 */
#include "Weapons/ShotRecoil.h"

#include <algorithm>
#include <cmath>

namespace velkaro {
namespace {

constexpr float GrainsToKg = 0.00006479891f;

} // namespace

vk::Vec2 ShotRecoil::ComputeRates(const WeaponViewSettings::ShotRecoil& s, float muzzleVelocity)
{
    const float v = std::max(muzzleVelocity, 0.0f);
    if (v <= 0.01f)
        return {0, 0};
    // For example, 350 m/s with a 115 grain bullet, 5 grains of powder and a gas factor of 1.5
    // gives about 2.61 + 0.17 = 2.78 kg m/s.
    const float impulse = v * std::max(s.recoilBulletMassGrains, 0.001f) * GrainsToKg +
                          v * std::max(s.recoilGasVelocityFactor, 1.0f) * std::max(s.recoilPowderMassGrains, 0.0f) * GrainsToKg;
    if (impulse <= 0.0001f)
        return {0, 0};
    const float angular = impulse * std::max(s.recoilBoreAxisHeightMeters, 0.001f);
    const float scale = std::max(s.recoilTipVelocityScale, 0.0f);
    const float pitchRate = -(impulse / std::max(s.recoilPistolMassKg, 0.2f) * 0.9f +
                              angular / std::max(s.recoilPitchInertiaKgM2, 0.02f) * vk::math::Rad2Deg) *
                            scale;
    const float yawRate = angular / std::max(s.recoilYawInertiaKgM2, 0.05f) * vk::math::Rad2Deg * scale *
                          std::max(s.recoilRightHandYawBias, 0.0f);
    return {pitchRate, yawRate};
}

float ShotRecoil::KickStrength(const WeaponViewSettings::ShotRecoil& s, vk::Vec2 rates)
{
    // ComputeRates applies the same scale, so a positive scale cancels out of the ratio.
    const float reference = s.recoilKickReferencePitchRate * s.recoilTipVelocityScale;
    return rates.x != 0 && reference > 0 ? std::abs(rates.x) / reference : 1;
}

} // namespace velkaro
