#pragma once
// One state of a flight: where the bullet is, how fast it goes and the acceleration of the step
// that brought it there.
#include "ballistics/Projectile.h"

namespace velkaro {

struct Kinematics {
    Kinematics() = default;
    Kinematics(vk::Vec3 position, vk::Vec3 velocity, vk::Vec3 acceleration)
        : Position(position), Velocity(velocity), Acceleration(acceleration)
    {
    }
    // The launch state: at the muzzle, moving along the direction at muzzle velocity.
    explicit Kinematics(const Projectile& p) : Position(p.Origin), Velocity(p.Direction * p.MuzzleVelocity) {}

    vk::Vec3 Position{0, 0, 0};
    vk::Vec3 Velocity{0, 0, 0};
    vk::Vec3 Acceleration{0, 0, 0};
};

} // namespace velkaro
