#pragma once
// A body the physics world moves. Its shape is the union of the enabled, non-trigger box and sphere
// colliders on its object and below it (up to the next Rigidbody); it writes its pose back to the
// object's transform after every physics step, and moving the transform by hand teleports it.
// A kinematic body is not moved by the world but pushes dynamic bodies as its transform moves.
//
// Forces and impulses are gathered and applied at the next physics step; velocity, angularVelocity
// and IsSleeping read the state after the last step (or what was set since).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace vk {

enum class ForceMode {
    Force,          // newtons, over the step
    Acceleration,   // m/s², over the step, whatever the mass
    Impulse,        // N·s, at once
    VelocityChange, // m/s, at once, whatever the mass
};

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

namespace constraints {
inline constexpr std::uint32_t None = 0;
inline constexpr std::uint32_t FreezePositionX = 1u << 1, FreezePositionY = 1u << 2, FreezePositionZ = 1u << 3;
inline constexpr std::uint32_t FreezeRotationX = 1u << 4, FreezeRotationY = 1u << 5, FreezeRotationZ = 1u << 6;
inline constexpr std::uint32_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr std::uint32_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr std::uint32_t FreezeAll = FreezePosition | FreezeRotation;
} // namespace constraints

class Rigidbody final : public Component {
public:
    float mass() const { return mass_; }
    void SetMass(float kg); // at least 1e-7
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    // Linear and angular damping: the velocity shrinks by the factor 1 / (1 + drag · dt) each step.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    std::uint32_t constraints() const { return constraints_; }
    void SetConstraints(std::uint32_t flags);
    bool freezeRotation() const { return (constraints_ & constraints::FreezeRotation) == constraints::FreezeRotation; }
    void SetFreezeRotation(bool freeze);
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    Vec3 velocity() const { return velocity_; }
    void SetVelocity(Vec3 v);
    // Radians per second about world axes.
    Vec3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(Vec3 w);

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Torque about world axes.
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const { return sleeping_; }
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    friend class PhysicsWorld;
    void ParamsChanged() { ++paramsVersion_; }

    float mass_ = 1;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    std::uint32_t constraints_ = constraints::None;
    CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
    std::uint32_t paramsVersion_ = 0;

    // State exchanged with the world.
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    bool velocityDirty_ = false;
    Vec3 pendingForce_{0, 0, 0};   // newtons until the next step
    Vec3 pendingTorque_{0, 0, 0};
    Vec3 pendingImpulse_{0, 0, 0}; // N·s
    Vec3 pendingTorqueImpulse_{0, 0, 0};
    Vec3 pendingAngularVelocityChange_{0, 0, 0};
    bool sleeping_ = false;
    enum class SleepRequest : std::uint8_t { None, Sleep, Wake } sleepRequest_ = SleepRequest::None;
};

} // namespace vk
