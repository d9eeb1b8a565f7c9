// WeaponView's spawned effects: the muzzle flash at the barrel and the casings and live rounds thrown
// out of the ejection port as physical bodies. Each spawned object destroys itself by timer, so at
// most one flash per 0.6 s and one casing per shot of the last 20 s exist.
#include "Weapons/CasingImpactAudio.h"
#include "Weapons/WeaponView.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/LightPulse.h"
#include "engine/render/ParticleSystem.h"

#include <vector>

namespace velkaro {
namespace {

constexpr const char* FallbackMuzzleFlash = "Prefabs/MuzzleFlash";
constexpr const char* FallbackCasing = "Prefabs/45ACP Bullet_Casing";
constexpr const char* FallbackLiveRound = "Prefabs/45ACP Bullet";
constexpr const char* FallbackMagazine = "Prefabs/M1911 Magazine_Black_Full";
constexpr const char* FallbackCasingImpactClip = "Audio/handgun release";

} // namespace

void WeaponView::EnsureEffectTemplates()
{
    if (!muzzleFlashModel)
        muzzleFlashModel = WeaponModelSource::Load(FallbackMuzzleFlash);
    if (!casingModel)
        casingModel = WeaponModelSource::Load(FallbackCasing);
    if (!liveRoundModel)
        liveRoundModel = WeaponModelSource::Load(FallbackLiveRound);
    const bool integratedMagazine = isGlock19_ && !magazineModel && !magazineFullModel;
    if (allowDefaultMagazineModelFallback && !integratedMagazine) {
        if (!magazineModel)
            magazineModel = WeaponModelSource::Load(FallbackMagazine);
        if (!magazineFullModel)
            magazineFullModel = WeaponModelSource::Load(FallbackMagazine);
    }
    if (forceFullMagazineVisual && magazineFullModel)
        magazineModel = magazineFullModel;
    if (!casingImpactClip && !casingClipFallbackTried_) {
        // Tried once: a missing clip would otherwise be searched for on every shot.
        casingClipFallbackTried_ = true;
        if (vk::Engine* engine = vk::Engine::Current())
            casingImpactClip = vk::AudioClip::Load(engine->resources(), FallbackCasingImpactClip);
    }
}

void WeaponView::SpawnMuzzleFlash()
{
    ResolveWeaponLocators();
    EnsureEffectTemplates();
    vk::SceneObject* barrel = barrelLocation.Get();
    if (!barrel || !muzzleFlashModel)
        return;
    vk::SceneObject* flash = muzzleFlashModel(scene(), &barrel->transform());
    if (!flash)
        return;
    flash->transform().SetLocalPosition({0, 0, 0});
    flash->transform().SetLocalRotation(vk::math::Identity());
    std::vector<vk::ParticleSystem*> emitters;
    flash->GetComponentsInChildren<vk::ParticleSystem>(emitters, true);
    for (vk::ParticleSystem* emitter : emitters) {
        emitter->loop = false;
        emitter->Stop(true, true);
    }
    for (vk::ParticleSystem* emitter : emitters) {
        emitter->Play(true);
        // The first burst now, so the flash is drawn in the frame of the shot together with its light.
        emitter->Simulate(1e-4f);
    }
    AddMuzzleFlashLight(*flash);
    scene().Destroy(flash, muzzleFlashLifetime);
    MuzzleFlashSpawned.Invoke(flash);
}

void WeaponView::AddMuzzleFlashLight(vk::SceneObject& flash)
{
    // The burning gas lights the gun and the hands warm for two frames, a little in front of the muzzle
    // so the slide's front is not the only thing it reaches. Only the gun's layer: on the room's large
    // vertex-lit surfaces a point light would turn on per-pixel lighting and cost those two frames a
    // third of their rate under a software renderer.
    vk::SceneObject* object = scene().CreateObject("Flash_Light", &flash.transform());
    object->transform().SetLocalPosition({0, 0, 0.06f});
    auto* light = object->AddComponent<vk::Light>();
    light->type = vk::LightType::Point;
    light->color = {1, 0.74f, 0.45f, 1};
    light->range = muzzleFlashLightRange;
    light->intensity = muzzleFlashLightIntensity;
    const vk::Transform* barrel = flash.transform().parent();
    light->cullingMask = 1u << static_cast<unsigned>(barrel ? barrel->gameObject().layer() : 0);
    auto* pulse = object->AddComponent<vk::LightPulse>();
    pulse->peakIntensity = muzzleFlashLightIntensity;
    pulse->duration = muzzleFlashLightSeconds;
}

void WeaponView::EjectObject(const ModelTemplate& configured, float ejectForce, float torque, bool casing)
{
    ResolveWeaponLocators();
    EnsureEffectTemplates();
    const ModelTemplate& model = configured ? configured : (casing ? casingModel : liveRoundModel);
    if (!model)
        return;
    vk::SceneObject* node = ejectionLocation ? ejectionLocation.Get() : barrelLocation ? barrelLocation.Get() : gunRoot.Get();
    if (!node)
        return;
    const vk::Transform& port = node->transform();
    vk::Vec3 position = port.position();
    vk::Vec3 scale = port.lossyScale();
    if (casing && isGlock19_) {
        // The Glock's port sits a little right of and above where its node is; its casings are small.
        position += port.right() * 0.008f + port.up() * 0.003f;
        scale *= 1.45f;
    }
    vk::SceneObject* object = model(scene(), nullptr);
    if (!object)
        return;
    object->transform().SetPositionAndRotation(position, port.rotation());
    object->transform().SetLocalScale(scale);
    ApplyWeaponMaterials(object);

    vk::Rigidbody* body = object->GetComponent<vk::Rigidbody>();
    if (!body)
        body = object->AddComponent<vk::Rigidbody>();
    std::vector<vk::Rigidbody*> bodies;
    object->GetComponentsInChildren<vk::Rigidbody>(bodies, true);
    for (vk::Rigidbody* other : bodies)
        if (other != body)
            scene().DestroyImmediate(other);
    body->SetKinematic(false);
    body->SetUseGravity(true);
    body->SetConstraints(vk::constraints::None);
    // Casings are small and fast: without a swept test they pass through the floor.
    body->SetCollisionDetectionMode(vk::CollisionDetectionMode::ContinuousDynamic);
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
    body->SetDrag(casingDrag);
    body->SetAngularDrag(casingAngularDrag);
    if (!object->GetComponentInChildren<vk::Collider>(true))
        object->AddComponent<vk::BoxCollider>();

    vk::Vec3 direction = port.right() + port.up() * 0.2f;
    const float length = glm::length(direction);
    direction = length <= 0.00001f ? vk::Vec3(0) : direction / length;
    body->AddForce(direction * Uniform(0.7f * ejectForce, ejectForce), vk::ForceMode::Impulse);
    const float spinY = Uniform(0.25f * torque, torque);
    const float spinZ = Uniform(0.25f * torque, torque);
    vk::Vec3 spin{0, spinY, spinZ};
    if (const float s = glm::length(spin); ejectMaxSpin > 0 && s > ejectMaxSpin)
        spin *= ejectMaxSpin / s;
    body->AddTorque(spin, vk::ForceMode::VelocityChange);

    if (casing && casingImpactClip) {
        auto* impact = object->GetComponent<CasingImpactAudio>();
        if (!impact)
            impact = object->AddComponent<CasingImpactAudio>();
        impact->Configure(casingImpactClip, casingImpactVolume, casingImpactPitchRange.x, casingImpactPitchRange.y);
    }

    scene().Destroy(object, casingLifetime);
    SettleEjections();
    movingEjections_.emplace_back(body);
    ObjectEjected.Invoke(object, casing);
}

void WeaponView::SettleEjections()
{
    // Those at rest first, then the oldest beyond the limit, leaving room for the one being thrown.
    std::erase_if(movingEjections_, [this](const vk::Ref<vk::Rigidbody>& ref) {
        vk::Rigidbody* body = ref.Get();
        const bool resting = body && body->IsSleeping();
        if (resting)
            scene().Destroy(body);
        return !body || resting;
    });
    const size_t room = static_cast<size_t>(std::max(maxMovingEjections - 1, 0));
    while (movingEjections_.size() > room) {
        if (vk::Rigidbody* oldest = movingEjections_.front().Get())
            scene().Destroy(oldest);
        movingEjections_.erase(movingEjections_.begin());
    }
}

} // namespace velkaro
