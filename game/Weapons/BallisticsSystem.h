#pragma once
// Shot resolution: listens to the weapon controller's ShotFired and flies one simulated bullet per
// shot (a BallisticsShot under "BallisticsShots"). When a flight ends it tells the right receiver: the
// struck Target's RegisterHit (a hostage plate's scoring plate first when the straight shot line says
// so), or an off-target shot on the ScoreSystem plus a mark on the struck HitSurface. One component on
// the runtime root, configured at start-up and at each round start.
#include "Content/ShotLaunchTemplate.h"
#include "ballistics/BallisticsHitData.h"
#include "ballistics/EnvironmentSO.h"
#include "ballistics/SimulationConfigSO.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/LayerMask.h"

#include <memory>
#include <optional>
#include <string>

namespace vk {
struct RaycastHit;
}

namespace velkaro {

class WeaponController;
class Target;
struct WeaponDefinition;

class BallisticsSystem : public vk::Component {
public:
    vk::Ref<WeaponController> weapon;
    vk::LayerMask hitMask = vk::layers::DefaultRaycast;
    std::shared_ptr<EnvironmentSO> environmentTemplate;
    std::shared_ptr<SimulationConfigSO> simulationConfigTemplate;
    float projectileVisualScale = 1;
    vk::Ref<vk::SceneObject> projectileParent;
    std::string defaultEnvironmentResource = "Ballistics/Environment_Earth_StandardDry";
    std::string defaultSimulationResource = "Ballistics/SimulationConfig";
    bool debugShots = false;
    float debugLineDuration = 0.35f;
    float debugLineMaxDistance = 50;
    bool useImmediateRaycastFallback = false;
    vk::Ref<vk::SceneObject> shotRoot;
    vk::Vec3 lastShotOrigin{0, 0, 0};
    vk::Vec3 lastShotDirection{0, 0, 0};

    // Raised after each flight has been resolved (scored, counted off-target, marked), with its data.
    vk::Event<const BallisticsHitData&> ShotResolved;

    // Moves the ShotFired handler to `weaponController` (when given), then applies the definition with
    // `launch`, the template its caller built for it, or one built here.
    void Configure(WeaponController* weaponController, const WeaponDefinition* definition,
                   const ShotLaunchTemplate* launch = nullptr);
    // The bullet (its launch template), atmosphere and stepping paths and the bullet's visual scale. A
    // definition without a ballistics profile keeps what was applied before.
    void ApplyWeaponDefinition(const WeaponDefinition* definition, const ShotLaunchTemplate* launch = nullptr);
    // Loads missing templates (the default load when no weapon was applied) and settles the parent of
    // shot objects.
    void EnsureDefaults();
    // What this system's shots launch with.
    const ShotLaunchTemplate& Launch();
    float GetMuzzleVelocity() { return Launch().bullet.MuzzleVelocity; }
    void HandleShotFired(vk::Vec3 origin, vk::Vec3 direction);

    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    void AttachHandler();
    void DetachHandler();
    void TryImmediateHit(vk::Vec3 origin, vk::Vec3 direction);
    void HandleBallisticsComplete(const BallisticsHitData& data);
    void ResolveFlight(const BallisticsHitData& data);
    bool TryResolveHostagePriorityHit(vk::RaycastHit& hit, Target*& target);
    void MarkOffTargetShot();
    void CreateDebugLine(vk::Vec3 start, vk::Vec3 end, vk::Color color);

    std::optional<ShotLaunchTemplate> launch_;
    vk::Ref<WeaponController> attachedWeapon_;
    vk::EventHandle shotHandle_ = 0;
};

} // namespace velkaro
