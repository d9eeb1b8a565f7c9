#pragma once
// What every shot of one weapon and load launches with: the bullet the solver flies (the projectile
// asset's, else the weapon profile's fallback values), its published G1 figure and the diameter its
// holes are drawn with. Built once when a weapon is applied (a round start, the runtime scene, the
// menu's statistics); each shot only adds its origin and direction, so no shot looks the asset up again.
#include "ballistics/Projectile.h"
#include "ballistics/ProjectileSO.h"

#include <memory>
#include <string>

namespace velkaro {

struct WeaponBallisticsProfile;

struct ShotLaunchTemplate {
    std::string projectileResource;            // the asset asked for (trimmed; the default when blank)
    std::shared_ptr<const ProjectileSO> asset; // null when it could not be loaded: the fallback flies
    Projectile bullet;                         // launch data at the origin; see LaunchFrom
    float bulletDiameterMeters = 0;            // from the asset's cross-section, else the profile's fallback

    // The profile's asset when it loads, else its fallback values (clamped to >= 0); without a profile
    // the default load (ShotFallback.h).
    static ShotLaunchTemplate For(const WeaponBallisticsProfile* profile);

    // The G1 figure players know, 0 when the asset gives none.
    float PublishedG1BallisticCoefficient() const { return asset ? asset->publishedG1BallisticCoefficient : 0; }
    // This template's bullet leaving `origin` along `direction`.
    Projectile LaunchFrom(vk::Vec3 origin, vk::Vec3 direction) const;
};

} // namespace velkaro
