/*
 * Carries a shot from trigger to score. ShotFired reaches HandleShotFired, which records the shot
 * line and launches a BallisticsShot; its completion returns through HandleBallisticsComplete to
 * ResolveFlight, and ShotResolved goes out last. Configure and ApplyWeaponDefinition replace the
 * launch data and templates, while EnsureDefaults fills gaps and runs again at each shot. Scoring
 * follows the simulated flight, with a straight ray consulted for hostages and, if switched on,
 * for an immediate hit.
 */
#include "Weapons/BallisticsSystem.h"

#include "Content/IdText.h"
#include "Content/WeaponDefinition.h"
#include "Targets/HitSurface.h"
#include "Targets/ScoreSystem.h"
#include "Targets/Target.h"
#include "Weapons/BallisticsShot.h"
#include "Weapons/WeaponController.h"
#include "ballistics/BallisticsAssetLoader.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"

#include <algorithm>

namespace velkaro {

namespace {

constexpr const char* Tag = "BallisticsSystem";

std::string Vec3Text(vk::Vec3 v) { return vk::Format("({0:0.00}, {1:0.00}, {2:0.00})", v.x, v.y, v.z); }

// Searches upwards from the collider, so a hit on a child part counts for the Target above it.
// Null when the collider is gone or belongs to no target.
Target* FindTarget(const vk::RaycastHit& hit)
{
    const vk::Collider* collider = hit.collider.Get();
    return collider ? collider->GetComponentInParent<Target>() : nullptr;
}

} // namespace

void BallisticsSystem::Configure(WeaponController* weaponController, const WeaponDefinition* definition,
                                 const ShotLaunchTemplate* launch)
{
    // A null controller leaves the present weapon and its handler alone; the definition is still
    // applied. While this component is disabled only the reference changes, and OnEnable attaches
    // the handler later.
    if (weaponController) {
        DetachHandler();
        weapon = weaponController;
        if (IsActiveAndEnabled())
            AttachHandler();
    }
    ApplyWeaponDefinition(definition, launch);
    EnsureDefaults();
}

void BallisticsSystem::ApplyWeaponDefinition(const WeaponDefinition* definition, const ShotLaunchTemplate* launch)
{
    if (!definition || !definition->ballistics)
        return;
    const WeaponBallisticsProfile& profile = *definition->ballistics;
    // A blank path in the profile keeps the one already held, be it the default or a former
    // weapon's.
    auto replace = [](std::string& path, const std::string& value) {
        if (!IsBlankText(value))
            path = TrimText(value);
    };
    launch_ = launch ? *launch : ShotLaunchTemplate::For(&profile);
    replace(defaultEnvironmentResource, profile.environmentResourcePath);
    replace(defaultSimulationResource, profile.simulationConfigResourcePath);
    projectileVisualScale = std::max(profile.projectileVisualScale, 0.01f);
    // Both templates are replaced on each call that gets this far, even by null when the path is
    // blank or the load yields nothing; EnsureDefaults then tries a non-empty path again.
    environmentTemplate = IsBlankText(defaultEnvironmentResource)
                              ? nullptr
                              : BallisticsAssetLoader::LoadEnvironment(defaultEnvironmentResource);
    simulationConfigTemplate = IsBlankText(defaultSimulationResource)
                                   ? nullptr
                                   : BallisticsAssetLoader::LoadSimulationConfig(defaultSimulationResource);
}

// Fills only what is empty, so it can be called repeatedly and before each shot. A template that
// did not load is asked for again on the next call.
void BallisticsSystem::EnsureDefaults()
{
    if (!launch_)
        launch_ = ShotLaunchTemplate::For(nullptr);
    if (!environmentTemplate && !defaultEnvironmentResource.empty())
        environmentTemplate = BallisticsAssetLoader::LoadEnvironment(defaultEnvironmentResource);
    if (!simulationConfigTemplate && !defaultSimulationResource.empty())
        simulationConfigTemplate = BallisticsAssetLoader::LoadSimulationConfig(defaultSimulationResource);
    // An existing shotRoot wins, then projectileParent, then a new child with zero offset and no
    // turn. Once shotRoot is set, a later change of projectileParent has no effect while that root
    // exists.
    if (!projectileParent && !shotRoot) {
        vk::SceneObject* root = scene().CreateObject("BallisticsShots", &transform());
        root->transform().SetLocalPosition(vk::Vec3(0));
        root->transform().SetLocalRotation(vk::math::Identity());
        shotRoot = root;
    } else if (!shotRoot) {
        shotRoot = projectileParent;
    }
}

const ShotLaunchTemplate& BallisticsSystem::Launch()
{
    EnsureDefaults();
    return *launch_;
}

void BallisticsSystem::OnEnable()
{
    AttachHandler();
    EnsureDefaults();
}

void BallisticsSystem::OnDisable() { DetachHandler(); }

void BallisticsSystem::AttachHandler()
{
    // Lets OnEnable and Configure both come here: without it a second subscription would launch
    // two bullets for one shot.
    DetachHandler();
    if (WeaponController* controller = weapon.Get()) {
        shotHandle_ = controller->ShotFired.Add([this](vk::Vec3 origin, vk::Vec3 direction) { HandleShotFired(origin, direction); });
        // Remembers whom the handle belongs to, since the public `weapon` may be reassigned before
        // DetachHandler runs.
        attachedWeapon_ = controller;
    }
}

void BallisticsSystem::DetachHandler()
{
    if (WeaponController* controller = attachedWeapon_.Get())
        controller->ShotFired.Remove(shotHandle_);
    attachedWeapon_.Reset();
    shotHandle_ = 0;
}

void BallisticsSystem::HandleShotFired(vk::Vec3 origin, vk::Vec3 direction)
{
    EnsureDefaults();
    // A direction no longer than 0.01 is too short to trust as a heading and becomes Forward: (0,
    // 0, 0.005) has a squared length of 0.000025, below 0.0001.
    direction = glm::dot(direction, direction) <= 1e-4f ? vk::math::Forward : glm::normalize(direction);
    lastShotOrigin = origin;
    lastShotDirection = direction;
    // Comes after the two last-shot fields are written, as TryResolveHostagePriorityHit reads
    // them.
    TryImmediateHit(origin, direction);

    const Projectile projectile = launch_->LaunchFrom(origin, direction);
    const Environment environment = environmentTemplate ? environmentTemplate->environment : Environment();
    const SimulationConfig config =
        simulationConfigTemplate ? simulationConfigTemplate->simulationConfig
                                 : SimulationConfig(1000, SimUpdateFrequency::CustomTiming, 0.01f);

    vk::SceneObject* shotObject = scene().CreateObject("BallisticsShot");
    shotObject->transform().SetPositionAndRotation(origin, vk::math::LookRotation(direction, vk::math::Up));
    if (vk::SceneObject* parent = shotRoot.Get())
        shotObject->transform().SetParent(&parent->transform(), true);

    auto* shot = shotObject->AddComponent<BallisticsShot>();
    shot->DebugLogs = debugShots;
    shot->Initialize(projectile, environment, config, [this](const BallisticsHitData& data) { HandleBallisticsComplete(data); });

    if (debugShots)
        CreateDebugLine(origin, origin + direction * debugLineMaxDistance, vk::Color(1, 0.3f, 0.2f, 0.9f));
}

// Casts a straight ray at the moment of firing. It scores only with useImmediateRaycastFallback
// on; otherwise its result is just logged when debugShots asks for it.
void BallisticsSystem::TryImmediateHit(vk::Vec3 origin, vk::Vec3 direction)
{
    vk::PhysicsWorld* world = scene().FindSystem<vk::PhysicsWorld>();
    if (!world)
        return;
    std::vector<vk::RaycastHit> hits = world->RaycastAll(origin, direction, debugLineMaxDistance, hitMask);
    if (hits.empty()) {
        if (debugShots)
            vk::Log::Info(Tag, "Immediate raycast hit: none");
        return;
    }
    if (debugShots) {
        vk::Log::Info(Tag, vk::Format("Immediate raycast hits: {0}", static_cast<int>(hits.size())));
        for (const vk::RaycastHit& h : hits) {
            const vk::Collider* c = h.collider.Get();
            vk::Log::Info(Tag, vk::Format("Immediate raycast hit: {0} layer {1} at {2}", c ? c->gameObject()->name() : "",
                                          c ? c->gameObject()->layer() : -1, Vec3Text(h.point)));
        }
    }
    // A scan for the smallest distance, so the order RaycastAll returns does not matter; on equal
    // distances the earlier entry stays.
    size_t nearest = 0;
    for (size_t i = 1; i < hits.size(); ++i)
        if (hits[i].distance < hits[nearest].distance)
            nearest = i;
    if (!useImmediateRaycastFallback)
        return;
    vk::RaycastHit hit = hits[nearest];
    // The nearest hit decides whether to go on: a wall in front of a target ends the attempt here.
    Target* target = FindTarget(hit);
    if (!target)
        return;
    vk::RaycastHit priorityHit;
    Target* priorityTarget = nullptr;
    if (TryResolveHostagePriorityHit(priorityHit, priorityTarget)) {
        hit = priorityHit;
        target = priorityTarget;
    }
    target->RegisterHit(hit.point, hit.normal, hit.collider.Get());
}

void BallisticsSystem::HandleBallisticsComplete(const BallisticsHitData& data)
{
    ResolveFlight(data);
    ShotResolved.Invoke(data);
}

void BallisticsSystem::ResolveFlight(const BallisticsHitData& data)
{
    const vk::Collider* struck = data.DidHit ? data.HitInfo.collider.Get() : nullptr;
    if (debugShots) {
        if (data.DidHit) {
            vk::Log::Info(Tag, vk::Format("Ballistics hit: true on {0} at {1}", struck ? struck->gameObject()->name() : "",
                                          Vec3Text(data.HitInfo.point)));
            CreateDebugLine(lastShotOrigin, data.HitInfo.point, vk::Color(0.2f, 1, 0.4f, 0.9f));
        } else {
            vk::Log::Info(Tag, "Ballistics hit: false");
            vk::RaycastHit ray;
            vk::PhysicsWorld* world = scene().FindSystem<vk::PhysicsWorld>();
            if (!world || !world->Raycast(lastShotOrigin, lastShotDirection, ray, debugLineMaxDistance, hitMask)) {
                vk::Log::Info(Tag, "Raycast hit: none");
            } else {
                const vk::Collider* c = ray.collider.Get();
                vk::Log::Info(Tag, vk::Format("Raycast hit: {0} at {1}", c ? c->gameObject()->name() : "", Vec3Text(ray.point)));
                CreateDebugLine(lastShotOrigin, ray.point, vk::Color(0.2f, 0.6f, 1, 0.9f));
            }
        }
    }

    // A miss, a collider that is gone and a layer outside hitMask all end here. The layer is
    // tested because the flight's hit comes from the solver, which is not given hitMask.
    if (!struck || !vk::layers::Contains(hitMask, struck->gameObject()->layer())) {
        MarkOffTargetShot();
        return;
    }
    vk::RaycastHit hit = data.HitInfo;
    if (Target* target = FindTarget(hit)) {
        // Other targets keep the flight's own hit. For a hostage or its plate, the straight shot
        // line decides which of the two is credited, and the flight's hit stands if it finds
        // neither.
        if (Target::IsHostageName(target->gameObject()->name()) ||
            Target::IsHostagePlateName(target->gameObject()->name())) {
            vk::RaycastHit priorityHit;
            Target* priorityTarget = nullptr;
            if (TryResolveHostagePriorityHit(priorityHit, priorityTarget)) {
                hit = priorityHit;
                target = priorityTarget;
            }
        }
        target->RegisterHit(hit.point, hit.normal, hit.collider.Get());
        return;
    }
    // Striking something that is no target counts as off-target whether or not a HitSurface is
    // there to be marked.
    MarkOffTargetShot();
    if (HitSurface* surface = struck->GetComponentInParent<HitSurface>())
        surface->RegisterHit(hit.point, hit.normal);
}

// Casts along the last shot line again and picks between hostage and plate by distance. `hit` and
// `target` are written only on true, so callers keep their own values on false.
bool BallisticsSystem::TryResolveHostagePriorityHit(vk::RaycastHit& hit, Target*& target)
{
    if (glm::dot(lastShotDirection, lastShotDirection) <= 1e-4f)
        return false;
    vk::PhysicsWorld* world = scene().FindSystem<vk::PhysicsWorld>();
    if (!world)
        return false;
    std::vector<vk::RaycastHit> hits = world->RaycastAll(lastShotOrigin, glm::normalize(lastShotDirection),
                                                         debugLineMaxDistance, hitMask, vk::QueryTriggerInteraction::Ignore);
    if (hits.empty())
        return false;
    // Nearest first, so the loop below meets the closest hostage and the closest plate first. The
    // pointers taken afterwards point into `hits`, which must not be reordered or resized from
    // there on.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const vk::RaycastHit& a, const vk::RaycastHit& b) { return a.distance < b.distance; });
    const vk::RaycastHit* hostageHit = nullptr;
    const vk::RaycastHit* plateHit = nullptr;
    Target* hostage = nullptr;
    Target* plate = nullptr;
    for (const vk::RaycastHit& h : hits) {
        Target* t = FindTarget(h);
        if (!t)
            continue;
        if (!hostageHit && Target::IsHostageName(t->gameObject()->name())) {
            hostageHit = &h;
            hostage = t;
        } else if (!plateHit && Target::IsHostagePlateName(t->gameObject()->name())) {
            plateHit = &h;
            plate = t;
        }
        if (hostageHit && plateHit)
            break;
    }
    if (hostageHit && plateHit) {
        // The plate must be more than 0.004 nearer to win. With the hostage at 10, a plate at
        // 9.990 gives 9.994 and wins; one at 9.998 gives 10.002 and the hostage is taken.
        const bool plateFirst = plateHit->distance + 0.004f < hostageHit->distance;
        hit = plateFirst ? *plateHit : *hostageHit;
        target = plateFirst ? plate : hostage;
        return true;
    }
    if (hostageHit || plateHit) {
        hit = hostageHit ? *hostageHit : *plateHit;
        target = hostageHit ? hostage : plate;
        return true;
    }
    return false;
}

void BallisticsSystem::MarkOffTargetShot()
{
    // Without a ScoreSystem in the scene the shot goes uncounted.
    if (ScoreSystem* scores = scene().FindObjectOfType<ScoreSystem>())
        scores->RegisterOffTargetShot();
}

void BallisticsSystem::CreateDebugLine(vk::Vec3 start, vk::Vec3 end, vk::Color color)
{
    vk::SceneObject* object = scene().CreateObject("ShotDebugLine", &transform());
    auto* line = object->AddComponent<vk::LineRenderer>();
    line->SetPositions({start, end});
    line->startWidth = 0.01f;
    line->endWidth = 0.004f;
    line->startColor = color;
    line->endColor = vk::Color(color.r, color.g, color.b, 0);
    line->numCapVertices = 4;
    // Removal is scheduled at once, so nothing has to keep track of the line object.
    scene().Destroy(object, debugLineDuration);
}

} // namespace velkaro
