#pragma once
// The outcome of one flight, handed to the completion callback: whether and what it hit, the
// projectile flown (absent when the flight could not start) and the impact details.
#include "ballistics/Details.h"
#include "ballistics/Kinematics.h"
#include "ballistics/Projectile.h"
#include "engine/physics/RaycastHit.h"

#include <optional>

namespace velkaro {

struct BallisticsHitData {
    BallisticsHitData() = default;
    // A hit: the details come from the projectile's mass and the velocity at the end of the step.
    BallisticsHitData(bool didHit, const vk::RaycastHit& hit, const velkaro::Projectile& projectile,
                      const velkaro::Kinematics& kinematics, float timeInFlight)
        : DidHit(didHit), HitInfo(hit), Projectile(projectile),
          Details(projectile.ProjectileMass, kinematics.Velocity, timeInFlight)
    {
    }
    // No hit (or no flight at all when the projectile is absent).
    BallisticsHitData(bool didHit, std::optional<velkaro::Projectile> projectile)
        : DidHit(didHit), Projectile(std::move(projectile))
    {
    }

    bool DidHit = false;
    vk::RaycastHit HitInfo;
    std::optional<velkaro::Projectile> Projectile;
    velkaro::Details Details;
};

} // namespace velkaro
