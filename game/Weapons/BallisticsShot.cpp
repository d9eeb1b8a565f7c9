/*
 * Ties one scene object to one run of the base class's solver through two event handlers.
 * Initialize subscribes them and starts the simulation; updates move the object until completion,
 * which reports to the owner, unsubscribes and destroys it. `active` gates both handlers.
 */
#include "Weapons/BallisticsShot.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace velkaro {

void BallisticsShot::Initialize(const velkaro::Projectile& projectile, const velkaro::Environment& environment,
                                const velkaro::SimulationConfig& simulationConfig, CompleteHandler onComplete)
{
    onCompleteExternal = std::move(onComplete);
    // Drops handlers from an earlier call, so one step is not handled twice.
    DetachHandlers();
    completeHandle_ = onBallisticsComplete.Add([this](const BallisticsHitData& data) { HandleComplete(data); });
    updateHandle_ = onBallisticsUpdate.Add([this](const Kinematics& k) { HandleUpdate(k); });
    // Set before Simulate, because HandleUpdate and HandleComplete ignore events while this is
    // false.
    active = true;
    if (DebugLogs)
        vk::Log::Info("BallisticsShot", "Ballistics simulation started.");
    Simulate(projectile, environment, simulationConfig);
}

void BallisticsShot::HandleUpdate(const Kinematics& kinematics)
{
    if (!active)
        return;
    vk::Transform& t = transform();
    t.SetPosition(kinematics.Position);
    // At a speed of 0.01 or less the old heading stays, as a vanishing velocity gives LookRotation
    // no direction.
    if (glm::dot(kinematics.Velocity, kinematics.Velocity) > 1e-4f)
        t.SetRotation(vk::math::LookRotation(kinematics.Velocity, vk::math::Up));
}

void BallisticsShot::HandleComplete(const BallisticsHitData& data)
{
    if (!active)
        return;
    // Cleared before the callback, so a second completion or a late step raised meanwhile is
    // ignored.
    active = false;
    if (DebugLogs)
        vk::Log::Info("BallisticsShot", vk::Format("Ballistics simulation complete. DidHit={0}", data.DidHit ? "True" : "False"));
    if (onCompleteExternal)
        onCompleteExternal(data);
    DetachHandlers();
    scene().Destroy(gameObject());
}

void BallisticsShot::DetachHandlers()
{
    onBallisticsComplete.Remove(completeHandle_);
    onBallisticsUpdate.Remove(updateHandle_);
    completeHandle_ = updateHandle_ = 0;
}

void BallisticsShot::OnDisable() { DetachHandlers(); }

} // namespace velkaro
