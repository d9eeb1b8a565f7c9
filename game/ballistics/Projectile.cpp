/*
 * Takes launch data as given, then forces the four scalars to zero or above and derives the launch
 * energy from them. Origin and direction are stored unchecked, so the caller must pass a unit
 * direction.
 */
#include "ballistics/Projectile.h"

#include "ballistics/BallisticsCore.h"

#include <algorithm>

namespace velkaro {

Projectile::Projectile(vk::Vec3 origin, vk::Vec3 direction, float muzzleVelocity, float ballisticCoefficient,
                       float crossSectionalArea, float projectileMass)
    : Origin(origin), Direction(direction), MuzzleVelocity(muzzleVelocity), BallisticCoefficient(ballisticCoefficient),
      CrossSectionalArea(crossSectionalArea), ProjectileMass(projectileMass)
{
    Validate();
}

void Projectile::SetOriginAndDirection(vk::Vec3 origin, vk::Vec3 direction)
{
    Origin = origin;
    Direction = direction;
}

void Projectile::Validate()
{
    // max(NaN, 0) keeps NaN; a non-finite value is as unusable as a negative one.
    auto atLeastZero = [](float v) { return v >= 0 ? v : 0.0f; };
    MuzzleVelocity = atLeastZero(MuzzleVelocity);
    BallisticCoefficient = atLeastZero(BallisticCoefficient);
    CrossSectionalArea = atLeastZero(CrossSectionalArea);
    ProjectileMass = atLeastZero(ProjectileMass);
    // Has to follow the clamps: a negative or NaN mass or speed already counts as 0 here and
    // cannot spoil the energy.
    InitialKineticEnergy = BallisticsCore::CalculateKineticEnergy(ProjectileMass, MuzzleVelocity);
}

} // namespace velkaro
