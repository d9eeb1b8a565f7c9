/*
 * Spawns flashes and ejected bodies from model templates, sets them up and leaves each to the
 * scene with a destroy timer. The spawning methods only read the templates, so EnsureTemplates has
 * to run first; a template still empty makes the spawn return null. Eject also records each body
 * in movingEjections_, the list SettleEjections uses to limit how many are simulated at once. The
 * static audio helpers stand apart from this: they turn a path written in data into candidate
 * resource paths and return the first clip that loads.
 */
#include "Weapons/WeaponEffects.h"

#include "Content/IdText.h"
#include "Content/WeaponDefinition.h"
#include "Weapons/CasingImpactAudio.h"
#include "Weapons/WeaponMaterials.h"
#include "Weapons/WeaponViewRig.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/LightPulse.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <vector>

namespace velkaro {
namespace {

constexpr const char* FallbackMuzzleFlash = "Prefabs/MuzzleFlash";
constexpr const char* FallbackCasing = "Prefabs/45ACP Bullet_Casing";
constexpr const char* FallbackLiveRound = "Prefabs/45ACP Bullet";
constexpr const char* FallbackMagazine = "Prefabs/M1911 Magazine_Black_Full";
constexpr const char* FallbackCasingImpactClip = "Audio/handgun release";

} // namespace

// Setting either magazine template on a Glock makes this false, and from then on it is treated
// like a gun with a separate magazine.
bool WeaponEffects::IsIntegratedMagazine() const { return rig_.isGlock19 && !magazineModel && !magazineFullModel; }

void WeaponEffects::EnsureTemplates(bool forceFullMagazine)
{
    // Only empty slots are filled, so configured templates win, and a slot that stays empty is
    // tried again at the next call.
    if (!muzzleFlashModel)
        muzzleFlashModel = WeaponModelSource::Load(FallbackMuzzleFlash);
    if (!casingModel)
        casingModel = WeaponModelSource::Load(FallbackCasing);
    if (!liveRoundModel)
        liveRoundModel = WeaponModelSource::Load(FallbackLiveRound);
    if (allowDefaultMagazineModelFallback && !IsIntegratedMagazine()) {
        if (!magazineModel)
            magazineModel = WeaponModelSource::Load(FallbackMagazine);
        if (!magazineFullModel)
            magazineFullModel = WeaponModelSource::Load(FallbackMagazine);
    }
    // Runs after the fallbacks, so the full template may itself be the built-in one. The
    // assignment lasts: the empty-magazine template held before is not kept.
    if (forceFullMagazine && magazineFullModel)
        magazineModel = magazineFullModel;
    if (!casingImpactClip && !casingClipFallbackTried_) {
        // Tried once: a missing clip would otherwise be searched for on every shot.
        casingClipFallbackTried_ = true;
        if (vk::Engine* engine = vk::Engine::Current())
            casingImpactClip = vk::AudioClip::Load(engine->resources(), FallbackCasingImpactClip);
    }
}

vk::SceneObject* WeaponEffects::SpawnMuzzleFlash(vk::SceneObject* barrel)
{
    if (!barrel || !muzzleFlashModel)
        return nullptr;
    vk::Scene& scene = rig_.host.scene();
    vk::SceneObject* flash = muzzleFlashModel(scene, &barrel->transform());
    if (!flash)
        return nullptr;
    // Clears any offset the template brings, so the flash sits exactly on the barrel node and
    // turns with it.
    flash->transform().SetLocalPosition({0, 0, 0});
    flash->transform().SetLocalRotation(vk::math::Identity());
    std::vector<vk::ParticleSystem*> emitters;
    flash->GetComponentsInChildren<vk::ParticleSystem>(emitters, true);
    for (vk::ParticleSystem* emitter : emitters) {
        // Without this an emitter authored to loop would keep firing until the flash is destroyed.
        emitter->loop = false;
        emitter->Stop(true, true);
    }
    // A second pass, so that no emitter is stopped after another has already started.
    for (vk::ParticleSystem* emitter : emitters) {
        emitter->Play(true);
        // The first burst now, so the flash is drawn in the frame of the shot together with its light.
        emitter->Simulate(1e-4f);
    }
    AddMuzzleFlashLight(*flash);
    scene.Destroy(flash, settings_.muzzleFlashLifetime);
    return flash;
}

void WeaponEffects::AddMuzzleFlashLight(vk::SceneObject& flash)
{
    // The burning gas lights the gun and the hands warm for two frames, a little in front of the muzzle
    // so the slide's front is not the only thing it reaches. Only the gun's layer: on the room's large
    // vertex-lit surfaces a point light would turn on per-pixel lighting and cost those two frames a
    // third of their rate under a software renderer.
    vk::SceneObject* object = rig_.host.scene().CreateObject("Flash_Light", &flash.transform());
    object->transform().SetLocalPosition({0, 0, 0.06f});
    auto* light = object->AddComponent<vk::Light>();
    light->type = vk::LightType::Point;
    light->color = {1, 0.74f, 0.45f, 1};
    light->range = settings_.muzzleFlashLightRange;
    light->intensity = settings_.muzzleFlashLightIntensity;
    const vk::Transform* barrel = flash.transform().parent();
    // The mask holds the single bit of the barrel's layer: layer 8 gives 1 << 8 = 256. Without a
    // parent it falls back to layer 0.
    light->cullingMask = 1u << static_cast<unsigned>(barrel ? barrel->gameObject().layer() : 0);
    auto* pulse = object->AddComponent<vk::LightPulse>();
    pulse->peakIntensity = settings_.muzzleFlashLightIntensity;
    pulse->duration = settings_.muzzleFlashLightSeconds;
}

vk::SceneObject* WeaponEffects::Eject(vk::SceneObject* node, const ModelTemplate& configured, float ejectForce,
                                      float torque, bool casing)
{
    const ModelTemplate& model = configured ? configured : (casing ? casingModel : liveRoundModel);
    if (!model || !node)
        return nullptr;
    vk::Scene& scene = rig_.host.scene();
    const vk::Transform& port = node->transform();
    vk::Vec3 position = port.position();
    // The ejected object is created without a parent, so the port's world scale can be applied to
    // it as a local scale.
    vk::Vec3 scale = port.lossyScale();
    if (casing && rig_.isGlock19) {
        // The Glock's port sits a little right of and above where its node is; its casings are small.
        position += port.right() * 0.008f + port.up() * 0.003f;
        scale *= 1.45f;
    }
    vk::SceneObject* object = model(scene, nullptr);
    if (!object)
        return nullptr;
    object->transform().SetPositionAndRotation(position, port.rotation());
    object->transform().SetLocalScale(scale);
    WeaponMaterials::Apply(object, rig_.isGlock19);

    vk::Rigidbody* body = object->GetComponent<vk::Rigidbody>();
    if (!body)
        body = object->AddComponent<vk::Rigidbody>();
    // One body must remain, the one on the root. Extra bodies on child objects would move apart
    // from it, and they are removed at once so that none is left when the impulse is applied.
    std::vector<vk::Rigidbody*> bodies;
    object->GetComponentsInChildren<vk::Rigidbody>(bodies, true);
    for (vk::Rigidbody* other : bodies)
        if (other != body)
            scene.DestroyImmediate(other);
    body->SetKinematic(false);
    body->SetUseGravity(true);
    body->SetConstraints(vk::constraints::None);
    // Casings are small and fast: without a swept test they pass through the floor.
    body->SetCollisionDetectionMode(vk::CollisionDetectionMode::ContinuousDynamic);
    // Starts from rest, so the impulse and spin below are the only throw it gets.
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
    body->SetDrag(settings_.casingDrag);
    body->SetAngularDrag(settings_.casingAngularDrag);
    // A model without any collider would fall through the floor and never strike anything.
    if (!object->GetComponentInChildren<vk::Collider>(true))
        object->AddComponent<vk::BoxCollider>();

    // Mostly to the port's right and slightly up: (1, 0.2) has length 1.02 and becomes about
    // (0.98, 0.20), some 11 degrees above sideways.
    vk::Vec3 direction = port.right() + port.up() * 0.2f;
    const float length = glm::length(direction);
    direction = length <= 0.00001f ? vk::Vec3(0) : direction / length;
    // Strength varies between 70 and 100 percent of ejectForce, so that successive casings do not
    // follow the same path.
    body->AddForce(direction * rig_.Uniform(0.7f * ejectForce, ejectForce), vk::ForceMode::Impulse);
    const float spinY = rig_.Uniform(0.25f * torque, torque);
    const float spinZ = rig_.Uniform(0.25f * torque, torque);
    vk::Vec3 spin{0, spinY, spinZ};
    // Limits the length and keeps the axis: with a limit of 5, a spin of (0, 6, 8) has length 10
    // and is halved to (0, 3, 4). A limit of zero or less turns this off.
    if (const float s = glm::length(spin); settings_.ejectMaxSpin > 0 && s > settings_.ejectMaxSpin)
        spin *= settings_.ejectMaxSpin / s;
    body->AddTorque(spin, vk::ForceMode::VelocityChange);

    // Live rounds get no impact sound here. A component already on the model is reused, so one
    // casing does not carry two.
    if (casing && casingImpactClip) {
        auto* impact = object->GetComponent<CasingImpactAudio>();
        if (!impact)
            impact = object->AddComponent<CasingImpactAudio>();
        impact->Configure(casingImpactClip, settings_.casingImpactVolume, settings_.casingImpactPitchRange.x,
                          settings_.casingImpactPitchRange.y);
    }

    scene.Destroy(object, settings_.casingLifetime);
    // Settled before the new body is added, so the one just thrown can't be picked for removal.
    SettleEjections();
    movingEjections_.emplace_back(body);
    return object;
}

void WeaponEffects::SettleEjections()
{
    // Those at rest first, then the oldest beyond the limit, leaving room for the one being thrown.
    vk::Scene& scene = rig_.host.scene();
    // Only the Rigidbody is destroyed, so the casing stays where it lies until its own timer ends.
    // References whose body is already gone are dropped from the list too.
    std::erase_if(movingEjections_, [&scene](const vk::Ref<vk::Rigidbody>& ref) {
        vk::Rigidbody* body = ref.Get();
        const bool resting = body && body->IsSleeping();
        if (resting)
            scene.Destroy(body);
        return !body || resting;
    });
    // With a limit of 6, five may stay and the new one makes six. A limit of zero or less still
    // lets the new one move.
    const size_t room = static_cast<size_t>(std::max(settings_.maxMovingEjections - 1, 0));
    // New bodies go to the back, so the front is the oldest; it stops where it is, at rest or not.
    while (movingEjections_.size() > room) {
        if (vk::Rigidbody* oldest = movingEjections_.front().Get())
            scene.Destroy(oldest);
        movingEjections_.erase(movingEjections_.begin());
    }
}

// For example "Resources\Audio\shot.wav" becomes "Audio/shot". A path with nothing left after the
// clean-up gives an empty string.
std::string WeaponEffects::NormalizeAudioPath(std::string_view raw)
{
    std::string path(raw);
    // Has to come before the prefix test, which looks for a forward slash.
    std::replace(path.begin(), path.end(), '\\', '/');
    path = TrimText(path);
    if (path.rfind("Resources/", 0) == 0)
        path.erase(0, std::string_view("Resources/").size());
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // The dot counts as an extension only after the last slash, so "guns.v2/shot" keeps its folder
    // name whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    const size_t first = path.find_first_not_of('/');
    if (first == std::string::npos)
        return "";
    const size_t last = path.find_last_not_of('/');
    return path.substr(first, last - first + 1);
}

vk::AudioClipPtr WeaponEffects::LoadWeaponAudioClip(const WeaponDefinition* definition, std::string_view rawPath)
{
    const std::string path = NormalizeAudioPath(rawPath);
    vk::Engine* engine = vk::Engine::Current();
    if (path.empty() || !engine)
        return nullptr;
    std::vector<std::string> candidates;
    const auto add = [&](std::string candidate) {
        if (!candidate.empty() && std::find(candidates.begin(), candidates.end(), candidate) == candidates.end())
            candidates.push_back(std::move(candidate));
    };
    const auto join = [&](const std::string& root) -> std::string {
        const std::string r = NormalizeAudioPath(root);
        // An empty root adds no candidate; the bare path is added separately below.
        return r.empty() ? std::string() : NormalizeAudioPath(r + "/" + path);
    };
    // The order of adding is the order of preference, and a duplicate keeps its earlier place.
    if (definition) {
        add(join(definition->resourceRoot));
        add(join(definition->legacyResourceRoot));
    }
    add(path);
    // Load is called only where a .wav or .ogg is found, and a file that is found but fails to
    // load lets the next candidate have its turn.
    for (const std::string& candidate : candidates)
        if (engine->resources().Locate(candidate, {".wav", ".ogg"}).empty() == false)
            if (auto clip = vk::AudioClip::Load(engine->resources(), candidate))
                return clip;
    return nullptr;
}

} // namespace velkaro
