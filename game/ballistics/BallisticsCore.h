#pragma once
// The point-mass solver: G7 drag by Mach number plus gravity, one explicit step at a time, and a
// synchronous whole-trajectory prediction. Stateless; main thread only.
//
// Drag deceleration = ½ ρ |v|² A · 2.85 · Cd(M) / (BC · m), opposite to the velocity. In this formula
// 2.85 / BC stands where a form factor would, so BC is not a published G7 coefficient; the bullet
// assets store 2.85 × G7 BC / sectional density (lb/in²) so that they fly like the real rounds.
#include "ballistics/BallisticsPrediction.h"
#include "ballistics/Environment.h"
#include "ballistics/Kinematics.h"
#include "ballistics/Projectile.h"
#include "ballistics/SimulationConfig.h"

#include <optional>

namespace vk {
class Scene;
}

namespace velkaro {

class BallisticsCore {
public:
    // A flight that has not ended after this much flight time ends without a hit: a bullet that
    // never leaves its start (no speed, no gravity) must not run for ever.
    static constexpr float MaxFlightSeconds = 120;
    // Step of the modes that follow the frame, and of a custom period of zero (one frame).
    static constexpr float FrameStepSeconds = 0.0167f;

    // Steps until a segment hits a collider of the scene's physics world (nothing is hit in a scene
    // without one) or the straight-line distance reaches MaxSimulationDistance; the frame-paced modes
    // step by the scene's fixed step. Nothing, with the error logged, when an input is missing. Each
    // step's position goes to the log when `diagnostics` is on.
    static std::optional<BallisticsPrediction> Predict(const Projectile* projectile, const Environment* environment,
                                                       const SimulationConfig* simulationConfig, const vk::Scene& scene);

    static Kinematics ResolveKinematicsUpdate(const Projectile& projectile, const Kinematics& kinematics,
                                              const Environment& environment, float deltaTime);
    // Zero when the coefficient or the mass is not positive: without them there is no drag to speak
    // of, and dividing by zero would send the bullet off to infinity.
    static vk::Vec3 SolveAccelerationFromDrag(vk::Vec3 velocity, float ballisticCoefficient, float airDensity,
                                              float projectileMass, float crossSectionalArea, float speedOfSound);
    static vk::Vec3 SolveAcceleration(vk::Vec3 drag, vk::Vec3 gravity) { return drag + gravity; }
    static vk::Vec3 SolveVelocity(vk::Vec3 velocity, vk::Vec3 acceleration, float deltaTime)
    {
        return velocity + acceleration * deltaTime;
    }
    // Cd of the G7 table at key round(Mach · 100) (halves to even); 0 above Mach 5.005 or when not finite.
    static float GetReferenceDrag(float machNumber);
    static float SolveMachNumber(vk::Vec3 velocity, float speedOfSound) { return glm::length(velocity) / speedOfSound; }
    static float CalculateKineticEnergy(float mass, float speed) { return 0.5f * mass * speed * speed; }

    // The step Predict takes for a configuration.
    static float PredictionStep(const SimulationConfig& config, float fixedDeltaTime);
    static bool IsFinite(const Kinematics& k);

    static inline bool diagnostics = false;
};

} // namespace velkaro
