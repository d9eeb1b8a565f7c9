#pragma once
// One bullet in flight: a scene object "BallisticsShot" that follows the solver's steps (position and
// heading) and, when the flight ends, hands the hit data to its owner's callback and destroys itself
// with the assets made for it. Created by BallisticsSystem, one per shot; several may fly at once.
#include "ballistics/BallisticsProjectile.h"

#include <functional>
#include <memory>

namespace velkaro {

class BallisticsShot : public BallisticsProjectile {
public:
    using CompleteHandler = std::function<void(const BallisticsHitData&)>;

    CompleteHandler onCompleteExternal;
    bool active = false;
    std::shared_ptr<ProjectileSO> runtimeProjectileSO;
    std::shared_ptr<EnvironmentSO> runtimeEnvironmentSO;
    std::shared_ptr<SimulationConfigSO> runtimeSimulationSO;
    bool DebugLogs = false;

    // Starts the flight. The given source assets are used as they are; where one is absent a runtime
    // asset holding the value is made for this shot (the projectile always gets its own).
    void Initialize(const velkaro::Projectile& projectile, const velkaro::Environment& environment,
                    const velkaro::SimulationConfig& simulationConfig, CompleteHandler onComplete,
                    std::shared_ptr<ProjectileSO> projectileSource, std::shared_ptr<EnvironmentSO> environmentSource,
                    std::shared_ptr<SimulationConfigSO> simulationSource);

    void OnDisable() override;

private:
    void HandleUpdate(const Kinematics& kinematics);
    void HandleComplete(const BallisticsHitData& data);
    void DetachHandlers();

    vk::EventHandle completeHandle_ = 0, updateHandle_ = 0;
};

} // namespace velkaro
