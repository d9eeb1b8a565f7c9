#pragma once
// One simulated flight through the scene. Simulate() starts a routine that steps the solver at the
// pace of the stepping asset (every CustomUpdateFrequency seconds of game time, every frame, or after
// every fixed step), casts each step's segment against the scene's colliders and reports the end once
// through onBallisticsComplete: a hit, or no hit at the maximum distance. dt is the game time measured
// between steps (the first step has dt = 0), so a paused game holds the bullet still.
// The component never destroys itself; its owner does, usually in the completion handler.
#include "ballistics/BallisticsHitData.h"
#include "ballistics/EnvironmentSO.h"
#include "ballistics/Kinematics.h"
#include "ballistics/ProjectileSO.h"
#include "ballistics/SimulationConfigSO.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <memory>

namespace velkaro {

class BallisticsProjectile : public vk::Component {
public:
    vk::Event<const BallisticsHitData&> onBallisticsComplete;
    vk::Event<const Kinematics&> onBallisticsUpdate;
    std::shared_ptr<ProjectileSO> projectileSO;
    std::shared_ptr<EnvironmentSO> environmentSO;
    std::shared_ptr<SimulationConfigSO> simulationStateSO;

    // The data inside each asset, or nullptr without the asset.
    const velkaro::Projectile* Projectile() const { return projectileSO ? &projectileSO->projectile : nullptr; }
    const velkaro::Environment* Environment() const { return environmentSO ? &environmentSO->environment : nullptr; }
    const velkaro::SimulationConfig* SimulationConfig() const
    {
        return simulationStateSO ? &simulationStateSO->simulationConfig : nullptr;
    }

    // Starts (or restarts) the flight with the assets as they are now. A missing asset, or a
    // component that is not active and enabled, ends the flight at once without a hit.
    void Simulate();
    // The same for a flight given by value: a shot's own launch through shared air and stepping, with no
    // asset made for it.
    void Simulate(const velkaro::Projectile& projectile, const velkaro::Environment& environment,
                  const velkaro::SimulationConfig& config);
    bool IsSimulating() const { return IsRoutineRunning(routine_); }

    bool WantsUpdate() const override { return false; }

private:
    void StopFlight();
    void Launch(const velkaro::Projectile& projectile, const velkaro::Environment& environment,
                const velkaro::SimulationConfig& config);
    vk::Routine Fly(velkaro::Projectile projectile, velkaro::Environment environment, velkaro::SimulationConfig config);
    void Complete(const BallisticsHitData& data) { onBallisticsComplete.Invoke(data); }

    vk::RoutineId routine_ = 0;
};

} // namespace velkaro
