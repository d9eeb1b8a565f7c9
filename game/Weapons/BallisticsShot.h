#pragma once
// One bullet in flight: a scene object "BallisticsShot" that follows the solver's steps (position and
// heading) and, when the flight ends, hands the hit data to its owner's callback and destroys itself.
// Created by BallisticsSystem, one per shot; several may fly at once.
#include "ballistics/BallisticsProjectile.h"

#include <functional>
#include <memory>

namespace velkaro {

class BallisticsShot : public BallisticsProjectile {
public:
    using CompleteHandler = std::function<void(const BallisticsHitData&)>;

    CompleteHandler onCompleteExternal;
    bool active = false;
    bool DebugLogs = false;

    // Starts the flight of this shot's bullet (its launch data by value: no asset is made for a shot).
    void Initialize(const velkaro::Projectile& projectile, const velkaro::Environment& environment,
                    const velkaro::SimulationConfig& simulationConfig, CompleteHandler onComplete);

    void OnDisable() override;

private:
    void HandleUpdate(const Kinematics& kinematics);
    void HandleComplete(const BallisticsHitData& data);
    void DetachHandlers();

    vk::EventHandle completeHandle_ = 0, updateHandle_ = 0;
};

} // namespace velkaro
