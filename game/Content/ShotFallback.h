#pragma once
// The bullet a shot flies when its weapon names no projectile asset, or names one that cannot be loaded:
// 230 grain .45 ACP hardball, the M1911's load. The weapon profile's defaults, the launch template's
// fallback, the menu's statistics and the trajectory card all read these, so they agree.
namespace velkaro::ShotFallback {

inline constexpr const char* ProjectileResource = "Ballistics/Projectile_45ACP";
inline constexpr float MuzzleVelocity = 260;          // m/s
inline constexpr float BallisticCoefficient = 0.14f;  // G1, also the figure the menu shows
inline constexpr float CrossSectionalArea = 1.04e-4f; // m²
inline constexpr float ProjectileMass = 0.0149f;      // kg
inline constexpr float BulletDiameterMeters = 0.0115f;

} // namespace velkaro::ShotFallback
