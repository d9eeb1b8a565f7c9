#pragma once
// The physical quantities the gun view's recoil is computed from (bullet and powder charge, gun mass
// and inertia, bore height) and how strongly they throw the muzzle up and to the side. Part of a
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
    float tipVelocityScale = 2.8f;
    float rightHandYawBias = 0.11f;
    float rightHandYawJitter = 0.05f;
};

} // namespace velkaro
