/*
 * Flies one bullet in game time as a routine that steps the shared solver, casts each segment and
 * waits for the next step. Both Simulate overloads stop the running flight, then go through
 * Launch, which either reports a flight without a hit at once or starts Fly. Fly owns copies of
 * its inputs and sends each surviving state to onBallisticsUpdate before the final result goes to
 * onBallisticsComplete.
 */
#include "ballistics/BallisticsProjectile.h"

#include "ballistics/BallisticsCore.h"
#include "ballistics/FlightChecks.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace velkaro {

void BallisticsProjectile::Simulate()
{
    StopFlight();
    if (!FlightChecks::InputsPresent(Projectile(), Environment(), SimulationConfig())) {
        // The absent projectile tells the handler that no flight took place; an inactive component
        // reports its projectile instead.
        Complete(BallisticsHitData(false, std::nullopt));
        return;
    }
    Launch(*Projectile(), *Environment(), *SimulationConfig());
}

void BallisticsProjectile::Simulate(const velkaro::Projectile& projectile, const velkaro::Environment& environment,
                                    const velkaro::SimulationConfig& config)
{
    StopFlight();
    Launch(projectile, environment, config);
}

void BallisticsProjectile::StopFlight()
{
    StopRoutine(routine_);
    routine_ = 0;
    // Only a warning: the flight still runs, and its updates still go out.
    if (onBallisticsComplete.Empty())
        vk::Log::Warning("Ballistics", "Simulate called without a completion handler.");
}

void BallisticsProjectile::Launch(const velkaro::Projectile& projectile, const velkaro::Environment& environment,
                                  const velkaro::SimulationConfig& config)
{
    if (!IsActiveAndEnabled()) {
        vk::Log::Warning("Ballistics", "Projectile object is inactive; the flight ends without a hit.");
        Complete(BallisticsHitData(false, projectile));
        return;
    }
    FlightChecks::WarnIfDragless(projectile);
    routine_ = StartRoutine(Fly(projectile, environment, config));
}

// Parameters are taken by value because the routine outlives the call that starts it; references
// to the caller's data could dangle after the first wait.
vk::Routine BallisticsProjectile::Fly(velkaro::Projectile projectile, velkaro::Environment environment,
                                      velkaro::SimulationConfig config)
{
    const vk::Vec3 origin = projectile.Origin;
    vk::Vec3 previousPosition = origin;
    const double startTime = time().time;
    double previousTime = startTime;
    float distance = 0;
    Kinematics kinematics(projectile);
    const float maxDistance = static_cast<float>(config.MaxSimulationDistance);

    // A limit of zero ends the flight before any step. Written negated, a NaN limit keeps flying
    // until a hit or FlightCanGoOn stops it.
    while (!(distance >= maxDistance)) {
        const double now = time().time;
        // Subtracted in double and only then narrowed, so small steps stay accurate late in a long
        // session. A clock that went back counts as no time.
        const float dt = static_cast<float>(std::max(now - previousTime, 0.0));
        kinematics = BallisticsCore::ResolveKinematicsUpdate(projectile, kinematics, environment, dt);
        distance = glm::length(kinematics.Position - origin);

        vk::RaycastHit hit;
        vk::PhysicsWorld* world = scene().FindSystem<vk::PhysicsWorld>();
        if (world && world->Linecast(previousPosition, kinematics.Position, hit)) {
            hit.distance += glm::length(previousPosition - origin);
            Complete(BallisticsHitData(true, hit, projectile, kinematics, static_cast<float>(now - startTime)));
            co_return;
        }
        // Checked before the update event, so listeners never receive a state that is not finite.
        if (!FlightChecks::FlightCanGoOn(kinematics, static_cast<float>(now - startTime)))
            break;
        onBallisticsUpdate.Invoke(kinematics);
        previousTime = now;
        previousPosition = kinematics.Position;

        switch (config.UpdateFrequency) {
        // The value is a period in seconds. If a wait of 0.05 resumes after 0.06, the next step
        // integrates the measured 0.06.
        case SimUpdateFrequency::CustomTiming: co_await vk::WaitForSeconds(config.CustomUpdateFrequency); break;
        case SimUpdateFrequency::OnEveryFrame: co_await vk::NextFrame(); break;
        default: co_await vk::WaitForFixedUpdate(); break;
        }
    }
    // Reached at the maximum distance and also when FlightCanGoOn ends the loop early.
    Complete(BallisticsHitData(false, projectile));
}

} // namespace velkaro
