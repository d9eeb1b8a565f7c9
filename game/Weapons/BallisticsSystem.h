#pragma once
// Shot resolution: listens to the weapon controller's ShotFired and flies one simulated bullet per
// shot (a BallisticsShot under "BallisticsShots"). When a flight ends it tells the right receiver: the
// struck Target's RegisterHit (a hostage plate's scoring plate first when the straight shot line says
// so), or an off-target shot on the ScoreSystem plus a mark on the struck HitSurface. One component on
// the runtime root, configured at start-up and at each round start.
#include "ballistics/BallisticsHitData.h"
#include "ballistics/EnvironmentSO.h"
#include "ballistics/ProjectileSO.h"
#include "ballistics/SimulationConfigSO.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/LayerMask.h"

#include <memory>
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
    std::shared_ptr<ProjectileSO> projectileTemplate;
    std::shared_ptr<EnvironmentSO> environmentTemplate;
    std::shared_ptr<SimulationConfigSO> simulationConfigTemplate;
    float projectileVisualScale = 1;
    vk::Ref<vk::SceneObject> projectileParent;
    std::string defaultProjectileResource = "Ballistics/Projectile_45ACP";
    std::string defaultEnvironmentResource = "Ballistics/Environment_Earth_StandardDry";
    std::string defaultSimulationResource = "Ballistics/SimulationConfig";
    float fallbackMuzzleVelocity = 260;
    float fallbackBallisticCoefficient = 0.14f;
    float fallbackCrossSectionalArea = 1.04e-4f;
    float fallbackProjectileMass = 0.0149f;
    bool debugShots = false;
    float debugLineDuration = 0.35f;
    float debugLineMaxDistance = 50;
    bool useImmediateRaycastFallback = false;
    vk::Ref<vk::SceneObject> shotRoot;
    vk::Vec3 lastShotOrigin{0, 0, 0};
    vk::Vec3 lastShotDirection{0, 0, 0};

    // Raised after each flight has been resolved (scored, counted off-target, marked), with its data.
    vk::Event<const BallisticsHitData&> ShotResolved;

    // Moves the ShotFired handler to `weaponController` (when given), then applies the definition.
    void Configure(WeaponController* weaponController, const WeaponDefinition* definition);
    // Bullet, atmosphere and stepping paths, fallback values and the bullet's visual scale.
    void ApplyWeaponDefinition(const WeaponDefinition* definition);
    // Loads missing templates and settles the parent of shot objects.
    void EnsureDefaults();
    float GetMuzzleVelocity();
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

    vk::Ref<WeaponController> attachedWeapon_;
    vk::EventHandle shotHandle_ = 0;
};

} // namespace velkaro
