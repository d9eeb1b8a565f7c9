/*
 * Gathers what game code asks of a body until the physics world takes it up; no method here moves
 * anything itself. Changed settings bump a version through ParamsChanged, velocity writes raise a
 * dirty flag, and forces and torques add up in separate pending sums for steady and instant
 * effects. Enabling and disabling attach and detach the body, and do nothing when the scene has no
 * physics world.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace vk {

void Rigidbody::SetMass(float kg)
{
    // NaN fails this comparison too and becomes 1e-7, where std::max(kg, 1e-7f) would let it
    // through.
    mass_ = kg >= 1e-7f ? kg : 1e-7f;
    ParamsChanged();
}

void Rigidbody::SetUseGravity(bool use) { useGravity_ = use; }

void Rigidbody::SetKinematic(bool kinematic)
{
    if (kinematic == isKinematic_)
        return;
    isKinematic_ = kinematic;
    ParamsChanged();
}

void Rigidbody::SetDrag(float drag)
{
    drag_ = std::max(drag, 0.0f);
    ParamsChanged();
}

void Rigidbody::SetAngularDrag(float drag)
{
    angularDrag_ = std::max(drag, 0.0f);
    ParamsChanged();
}

void Rigidbody::SetConstraints(std::uint32_t flags)
{
    constraints_ = flags & constraints::FreezeAll;
    ParamsChanged();
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    SetConstraints(freeze ? (constraints_ | constraints::FreezeRotation) : (constraints_ & ~constraints::FreezeRotation));
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode)
{
    collisionDetection_ = mode;
    ParamsChanged();
}

void Rigidbody::SetVelocity(Vec3 v)
{
    velocity_ = v;
    velocityDirty_ = true;
}

void Rigidbody::SetAngularVelocity(Vec3 w)
{
    angularVelocity_ = w;
    velocityDirty_ = true;
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode)
{
    switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    // Scaled by the mass at the time of the call: 3 m/s² on 2 kg adds 6 N, and a later SetMass
    // does not rescale it.
    case ForceMode::Acceleration: pendingForce_ += force * mass_; break;
    case ForceMode::Impulse: pendingImpulse_ += force; break;
    case ForceMode::VelocityChange: pendingImpulse_ += force * mass_; break;
    }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode)
{
    switch (mode) {
    case ForceMode::Force: pendingTorque_ += torque; break;
    case ForceMode::Impulse: pendingTorqueImpulse_ += torque; break;
    // Mass-independent modes change the angular velocity directly, whatever the inertia.
    case ForceMode::Acceleration: {
        // The sum holds plain velocity changes, so time is multiplied in here: 2 rad/s² over a
        // 0.02 s step adds 0.04 rad/s.
        const float dt = scene().time().fixedDeltaTime;
        pendingAngularVelocityChange_ += torque * dt;
        break;
    }
    case ForceMode::VelocityChange: pendingAngularVelocityChange_ += torque; break;
    }
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode)
{
    AddForce(force, mode);
    // The lever arm starts at the transform's position. Arm (1,0,0) with force (0,2,0) gives
    // torque (0,0,2); the mass-independent modes multiply it by mass to match the force AddForce
    // stored, and skip AddTorque, which would bypass inertia.
    const Vec3 arm = worldPosition - transform().position();
    const Vec3 torque = glm::cross(arm, force);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        pendingTorque_ += mode == ForceMode::Acceleration ? torque * mass_ : torque;
    else
        pendingTorqueImpulse_ += mode == ForceMode::VelocityChange ? torque * mass_ : torque;
}

void Rigidbody::Sleep() { sleepRequest_ = SleepRequest::Sleep; }

void Rigidbody::WakeUp()
{
    // Replaces an earlier Sleep request, so the last call wins. IsSleeping turns false at once,
    // whereas Sleep leaves it unchanged.
    sleepRequest_ = SleepRequest::Wake;
    sleeping_ = false;
}

void Rigidbody::OnEnable()
{
    if (PhysicsWorld* world = scene().FindSystem<PhysicsWorld>())
        world->Attach(*this);
}

void Rigidbody::OnDisable()
{
    if (PhysicsWorld* world = scene().FindSystem<PhysicsWorld>())
        world->Detach(*this);
}

} // namespace vk
