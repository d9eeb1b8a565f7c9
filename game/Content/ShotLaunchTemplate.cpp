/*
 * Prepares the launch data that a weapon's shots share, then stamps out one projectile per shot.
 * Values come from the first source available: the loaded projectile asset, the weapon profile's
 * fallback figures, then the built-in default load. The bullet's flight figures and its drawn
 * diameter are chosen separately, so they can come from different sources.
 */
#include "Content/ShotLaunchTemplate.h"

#include "Content/IdText.h"
#include "Content/ShotFallback.h"
#include "Content/WeaponBallisticsProfile.h"
#include "ballistics/BallisticsAssetLoader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velkaro {

ShotLaunchTemplate ShotLaunchTemplate::For(const WeaponBallisticsProfile* profile)
{
    ShotLaunchTemplate launch;
    launch.projectileResource = profile ? TrimText(profile->projectileResourcePath) : "";
    // A missing profile and a blank path both ask for the default asset, so the built-in figures
    // fly only if that load fails too.
    if (launch.projectileResource.empty())
        launch.projectileResource = ShotFallback::ProjectileResource;
    launch.asset = BallisticsAssetLoader::LoadProjectile(launch.projectileResource);

    // The constructor validates (clamps to >= 0, derives the launch energy); origin and direction are
    // left for each shot and take no part in it.
    const vk::Vec3 none(0);
    if (launch.asset) {
        const Projectile& p = launch.asset->projectile;
        launch.bullet = Projectile(none, none, p.MuzzleVelocity, p.BallisticCoefficient, p.CrossSectionalArea, p.ProjectileMass);
    } else if (profile) {
        launch.bullet = Projectile(none, none, profile->fallbackMuzzleVelocity, profile->fallbackBallisticCoefficient,
                                   profile->fallbackCrossSectionalArea, profile->fallbackProjectileMass);
    } else {
        launch.bullet = Projectile(none, none, ShotFallback::MuzzleVelocity, ShotFallback::BallisticCoefficient,
                                   ShotFallback::CrossSectionalArea, ShotFallback::ProjectileMass);
    }

    const float area = launch.asset ? launch.asset->projectile.CrossSectionalArea : 0;
    // Diameter of a circle with this area: 1.04e-4 m² gives 2 x sqrt(1.04e-4 / pi), about 0.0115
    // m. An asset without a positive area takes the fallback diameter, held to at least 0.1 mm.
    if (area > 0)
        launch.bulletDiameterMeters = 2.0f * std::sqrt(area / std::numbers::pi_v<float>);
    else
        launch.bulletDiameterMeters = std::max(profile ? profile->fallbackBulletDiameterMeters : ShotFallback::BulletDiameterMeters, 1e-4f);
    return launch;
}

Projectile ShotLaunchTemplate::LaunchFrom(vk::Vec3 origin, vk::Vec3 direction) const
{
    // Works on a copy, so the template stays reusable for the next shot.
    Projectile projectile = bullet;
    projectile.SetOriginAndDirection(origin, direction);
    return projectile;
}

} // namespace velkaro
