/*
 * Advances a bullet by explicit time steps and, in Predict, strings those steps into a whole
 * flight in one call. Each step turns the current speed into a Mach number, looks up the drag
 * coefficient, converts it to a deceleration, adds gravity and integrates position and velocity.
 * Predict checks its inputs first, then casts each step's segment against the physics world and
 * stores the states that hit nothing. The stepped flight calls the same step function, so both
 * follow the same equations.
 */
#include "ballistics/BallisticsCore.h"

#include "ballistics/DragReferenceTables.h"
#include "ballistics/FlightChecks.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

namespace velkaro {

namespace {
bool Finite(vk::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

bool BallisticsCore::IsFinite(const Kinematics& k) { return Finite(k.Position) && Finite(k.Velocity) && Finite(k.Acceleration); }

float BallisticsCore::GetReferenceDrag(float machNumber)
{
    const float scaled = machNumber * 100.0f; // single precision, as the table's keys are defined
    // The range test comes before the cast because converting NaN or a huge float to int is
    // undefined. It lets 500.6 through, which rounds to 501 and gets 0 from G7's own bounds check;
    // 72.5 rounds to key 72.
    if (!(scaled > -0.5f && scaled < DragReferenceTables::MaxKey + 1.0f))
        return 0;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return DragReferenceTables::G7(static_cast<int>(std::nearbyint(scaled)));
}

vk::Vec3 BallisticsCore::SolveAccelerationFromDrag(vk::Vec3 velocity, float ballisticCoefficient, float airDensity,
                                                   float projectileMass, float crossSectionalArea, float speedOfSound)
{
    // Negated comparisons so that NaN also ends here.
    if (!(ballisticCoefficient > 0) || !(projectileMass > 0))
        return {0, 0, 0};
    const float speed = glm::length(velocity);
    const float cd = GetReferenceDrag(speed / speedOfSound);
    // A bullet at rest has no direction; dividing by its zero length would give NaN.
    const vk::Vec3 direction = speed > 1e-5f ? velocity / speed : vk::Vec3(0, 0, 0);
    // With speed and speed of sound both 340.2, Cd is 0.3803; for coefficient 1, density 1.225,
    // area 0.00005 and mass 0.01 the deceleration comes to about 384 m/s².
    const float a = speed * speed * ((1.0f / ballisticCoefficient) * cd * 2.85f * 0.5f * airDensity) * crossSectionalArea;
    return -direction * a / projectileMass;
}

Kinematics BallisticsCore::ResolveKinematicsUpdate(const Projectile& projectile, const Kinematics& kinematics,
                                                   const Environment& environment, float deltaTime)
{
    const vk::Vec3 drag = SolveAccelerationFromDrag(kinematics.Velocity, projectile.BallisticCoefficient,
                                                    environment.AirDensity, projectile.ProjectileMass,
                                                    projectile.CrossSectionalArea, environment.SpeedOfSound);
    const vk::Vec3 a = SolveAcceleration(drag, environment.GravityV3());
    Kinematics next;
    // Uses the velocity from before the step. Along one axis, 800 m/s with -500 m/s² over 0.02 s
    // moves 16 - 0.1 = 15.9 m and leaves 790 m/s.
    next.Position = kinematics.Position + kinematics.Velocity * deltaTime + 0.5f * a * deltaTime * deltaTime;
    next.Velocity = SolveVelocity(kinematics.Velocity, a, deltaTime);
    next.Acceleration = a;
    return next;
}

float BallisticsCore::PredictionStep(const SimulationConfig& config, float fixedDeltaTime)
{
    // This start value is what OnEveryFrame keeps, since neither branch below replaces it.
    float dt = FrameStepSeconds;
    if (config.UpdateFrequency == SimUpdateFrequency::OnFixedUpdate)
        dt = fixedDeltaTime;
    else if (config.UpdateFrequency == SimUpdateFrequency::CustomTiming)
        dt = config.CustomUpdateFrequency;
    // A period of zero means "every frame" in a stepped flight; a prediction has to move on.
    return dt > 0 && std::isfinite(dt) ? dt : FrameStepSeconds;
}

std::optional<BallisticsPrediction> BallisticsCore::Predict(const Projectile* projectile, const Environment* environment,
                                                            const SimulationConfig* simulationConfig, const vk::Scene& scene)
{
    if (!FlightChecks::InputsPresent(projectile, environment, simulationConfig))
        return std::nullopt;
    vk::PhysicsWorld* world = scene.FindSystem<vk::PhysicsWorld>();
    const float dt = PredictionStep(*simulationConfig, scene.time().fixedDeltaTime);
    FlightChecks::WarnIfDragless(*projectile);

    BallisticsPrediction prediction;
    Kinematics kinematics(*projectile);
    const vk::Vec3 origin = projectile->Origin;
    const float maxDistance = static_cast<float>(simulationConfig->MaxSimulationDistance);
    float time = 0;
    // A limit that is zero, negative or NaN skips the loop, giving no hit and an empty States.
    if (maxDistance > 0) {
        do {
            if (diagnostics)
                vk::Log::Info("Ballistics", vk::Format("Position ({0:0.000}, {1:0.000}, {2:0.000})", kinematics.Position.x, kinematics.Position.y, kinematics.Position.z));
            // Kept before the update because the linecast needs both ends of the step.
            const vk::Vec3 previous = kinematics.Position;
            kinematics = ResolveKinematicsUpdate(*projectile, kinematics, *environment, dt);
            time += dt;
            vk::RaycastHit hit;
            if (world && world->Linecast(previous, kinematics.Position, hit)) {
                // Adds the straight line from the launch point to the segment's start, so the
                // distance counts from the launch point rather than from this step.
                hit.distance += glm::length(previous - origin);
                // Velocity and time are those at the end of the step, not interpolated back to the
                // point of impact.
                prediction.HitData = BallisticsHitData(true, hit, *projectile, kinematics, time);
                return prediction;
            }
            prediction.States.push_back(kinematics);
            // Tested after the push, so the state that ends the flight is still the last one in
            // States.
            if (!FlightChecks::FlightCanGoOn(kinematics, time))
                break;
        } while (glm::length(kinematics.Position - origin) < maxDistance);
    }
    prediction.HitData = BallisticsHitData(false, *projectile);
    return prediction;
}

} // namespace velkaro
