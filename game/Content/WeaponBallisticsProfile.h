#pragma once
// Which bullet, atmosphere and solver settings a weapon fires with, by resource path, and the values
// its shots use when the projectile asset cannot be loaded. Part of a WeaponDefinition; read through
// its ShotLaunchTemplate by shot resolution, hit sizing and the menu's statistics text.
#include "Content/ShotFallback.h"

#include <string>

namespace velkaro {

struct WeaponBallisticsProfile {
    std::string projectileResourcePath = ShotFallback::ProjectileResource;
    std::string environmentResourcePath = "Ballistics/Environment_Earth_StandardDry";
    std::string simulationConfigResourcePath = "Ballistics/SimulationConfig";
    float fallbackMuzzleVelocity = ShotFallback::MuzzleVelocity;             // m/s
    float fallbackBallisticCoefficient = ShotFallback::BallisticCoefficient; // G1
    float fallbackCrossSectionalArea = ShotFallback::CrossSectionalArea;     // m²
    float fallbackProjectileMass = ShotFallback::ProjectileMass;             // kg
    float fallbackBulletDiameterMeters = ShotFallback::BulletDiameterMeters;
    std::string projectileVisualPrefabResourcePath; // empty: the bullet in flight is not drawn
    float projectileVisualScale = 1;
};

} // namespace velkaro
