#pragma once
// The contact report handed to OnCollisionEnter/Stay/Exit after a physics step. Each side receives
// its own view: `collider` and `rigidbody` are the other party's, normals point from the other
// collider towards the receiver (the way the receiver is pushed).
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace vk {

class Collider;
class Rigidbody;

struct ContactPoint {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float separation = 0; // negative while penetrating
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    Ref<Collider> collider;   // the other collider
    Ref<Rigidbody> rigidbody; // the other collider's body, absent for a static collider
    std::vector<ContactPoint> contacts; // empty on exit
    Vec3 relativeVelocity{0, 0, 0};     // receiver's velocity minus the other's, at the contact
    Vec3 impulse{0, 0, 0};              // total impulse the step applied to resolve the contact
};

} // namespace vk
