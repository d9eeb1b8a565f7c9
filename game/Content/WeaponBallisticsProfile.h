#pragma once
// Which bullet, atmosphere and solver settings a weapon fires with, by resource path, and the values
// its shots use when the projectile asset cannot be loaded. Part of a WeaponDefinition; read by shot
// resolution when a weapon is applied and by the menu's statistics text.
#include <string>

namespace velkaro {

struct WeaponBallisticsProfile {
    std::string projectileResourcePath = "Ballistics/Projectile_45ACP";
    std::string environmentResourcePath = "Ballistics/Environment_Earth_StandardDry";
    std::string simulationConfigResourcePath = "Ballistics/SimulationConfig";
    float fallbackMuzzleVelocity = 260;          // m/s
    float fallbackBallisticCoefficient = 0.14f;  // G1
    float fallbackCrossSectionalArea = 1.04e-4f; // m²
    float fallbackProjectileMass = 0.0149f;      // kg
    float fallbackBulletDiameterMeters = 0.0115f;
    std::string projectileVisualPrefabResourcePath; // empty: the bullet in flight is not drawn
    float projectileVisualScale = 1;
};

} // namespace velkaro
