#pragma once
// The bullet as the solver flies it: launch state and the data that sets its drag. A plain value;
// the constructor and Validate keep the scalars non-negative and the launch energy in step with them.
#include "engine/core/Math.h"

namespace velkaro {

class Projectile {
public:
    Projectile() { Validate(); }
    Projectile(vk::Vec3 origin, vk::Vec3 direction, float muzzleVelocity, float ballisticCoefficient,
               float crossSectionalArea, float projectileMass);

    void SetOriginAndDirection(vk::Vec3 origin, vk::Vec3 direction);
    // Clamps MuzzleVelocity, BallisticCoefficient, CrossSectionalArea and ProjectileMass to >= 0 and
    // recomputes InitialKineticEnergy.
    void Validate();

    vk::Vec3 Origin{0, 0, 0};
    vk::Vec3 Direction{0, 0, 0};        // unit launch direction
    float MuzzleVelocity = 961;          // m/s
    float InitialKineticEnergy = 0;      // J, derived
    float BallisticCoefficient = 0.151f; // the drag formula's coefficient (see BallisticsCore)
    float CrossSectionalArea = 2.427948e-05f; // m²
    float ProjectileMass = 0.062f;       // kg
};

} // namespace velkaro
