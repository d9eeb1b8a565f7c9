#pragma once
// The physical quantities the gun view's recoil is computed from (bullet and powder charge, gun mass
// and inertia, bore height) and how the hand carries and returns the muzzle. Part of a
// WeaponDefinition; applied to the gun view.
namespace velkaro {

struct WeaponRecoilProfile {
    float bulletMassGrains = 230;
    float powderMassGrains = 6.5f;
    float gasVelocityFactor = 1.5f;
    float pistolMassKg = 1.1f;
    float boreAxisHeightMeters = 0.032f;
    float pitchInertiaKgM2 = 0.095f;
    float yawInertiaKgM2 = 0.62f;
    float tipVelocityScale = 1.35f;
    float tipRestCarrySeconds = 0.032f;
    float rightHandYawBias = 0.11f;
    float rightHandYawJitter = 0.05f;
    float tipPrecisionGrace = 0.11f;
};

} // namespace velkaro
