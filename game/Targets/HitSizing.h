#pragma once
// The bullet's diameter, used to gauge ring edges and to size holes: derived from the bullet data
// asset's cross-sectional area, else the weapon's fallback diameter. Configured at each round start
// from the weapon's ballistics profile; the value is worked out on first use and cached.
#include <string>
#include <string_view>

namespace velkaro {

class HitSizing {
public:
    static constexpr const char* DefaultProjectileResource = "Ballistics/Projectile_45ACP";
    static constexpr float DefaultBulletDiameterMeters = 0.0115f;

    // A non-blank path (trimmed) replaces the resource path; the fallback is kept >= 1e-4 m.
    static void Configure(std::string_view projectileResourcePath, float fallbackDiameterMeters);
    static float BulletDiameterMeters();
    static float BackerDiameterMeters() { return BulletDiameterMeters(); }

private:
    static inline std::string defaultProjectileResource = DefaultProjectileResource;
    static inline float fallbackBulletDiameterMeters = DefaultBulletDiameterMeters;
    static inline float cachedDiameter = -1;
};

} // namespace velkaro
