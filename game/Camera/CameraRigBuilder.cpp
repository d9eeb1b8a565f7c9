/*
 * Builds the object tree of the player's view and gun in the current scene, parents before
 * children, because each object is created under one that already exists. The gun part is a fixed
 * sequence: load the model, place it, soften its materials, set its layer, fit a collider, then
 * find or create the muzzle on whatever ended up as the gun. The helpers accept a null model, so
 * they can also be used on their own. The one piece of state kept between calls is the placement
 * function, which has to be set before the build that should use it.
 */
#include "Camera/CameraRigBuilder.h"

#include "Camera/CameraRig.h"
#include "Camera/GameplayPresentationFlip.h"
#include "Content/WeaponCatalog.h"
#include "Content/WeaponDefinition.h"
#include "Runtime/RunningEngine.h"
#include "Weapons/WeaponView.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/EdgeSmoothing.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace velkaro::RuntimeBootstrap {
namespace {

// Constructed on first use and kept until the program ends. It stays empty until
// SetGunModelPlacement stores something, and BuildCameraRig tests for that. It is returned by
// reference because the setter writes through it.
GunModelPlacement& CurrentPlacement()
{
    static GunModelPlacement placement;
    return placement;
}

// All eight corners are needed when a box is taken into a turned frame. In two dimensions, a
// square from (-1, -1) to (1, 1) turned by 45 degrees sends those two corners to x = 0, while the
// other two land at x = -1.41 and 1.41; using min and max alone would lose the whole width.
std::array<vk::Vec3, 8> Corners(const vk::Bounds& b)
{
    const vk::Vec3 lo = b.min(), hi = b.max();
    return {vk::Vec3{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
            {lo.x, lo.y, hi.z},         {hi.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}};
}

// Both position and aimPoint are in the pivot's frame; BuildFillLight converts the aim point to
// world space itself.
struct FillLightSpec {
    const char* name;
    vk::Vec3 position, aimPoint;
    float intensity, range;
};

void BuildFillLight(vk::Scene& scene, vk::Transform& pivot, const FillLightSpec& spec)
{
    vk::SceneObject* object = scene.CreateObject(spec.name, &pivot);
    object->transform().SetLocalPosition(spec.position);
    // LookAt needs a world point, and the direction depends on where the light stands, so the
    // position has to be set first. As a child of the pivot, the light keeps this aim relative to
    // the gun when the pivot turns.
    object->transform().LookAt(pivot.TransformPoint(spec.aimPoint), vk::math::Up);
    auto* light = object->AddComponent<vk::Light>();
    light->type = vk::LightType::Spot;
    light->spotAngle = 115;
    light->color = {1, 0.98f, 0.95f, 1};
    light->shadows = vk::LightShadows::None;
    // Only bit 8 is set (1 << 8 = 256), so a model part left on another layer gets none of this
    // light. That is why BuildCameraRig sets the layer on the model recursively.
    light->cullingMask = 1u << GunLayer;
    light->intensity = spec.intensity;
    light->range = spec.range;
}

} // namespace

// Takes effect at the next BuildCameraRig; a model already placed is not moved. Storing an empty
// function brings back PlaceGunModelFromDefinition.
void SetGunModelPlacement(GunModelPlacement placement) { CurrentPlacement() = std::move(placement); }

void PlaceGunModelFromDefinition(vk::SceneObject* model, const WeaponDefinition* definition)
{
    // With either one missing, the model keeps the transform it was created with.
    if (!model || !definition)
        return;
    vk::Transform& t = model->transform();
    t.SetLocalPosition(definition->gunLocalPosition);
    t.SetLocalEulerAngles(definition->gunLocalEuler);
    t.SetLocalScale(vk::Vec3(definition->gunLocalScale));
}

// Smoothness, metallic and occlusion are only ever lowered: with the player's cap of 0.25, a
// smoothness of 0.7 becomes 0.25 and 0.1 stays 0.1. The normal strength is set outright instead. A
// second run with the same flag gives the same values, at the cost of another set of copies.
void SoftenWeaponReflections(vk::SceneObject* model, bool playerWeapon)
{
    if (!model)
        return;
    // Rough enough that the fill lights spread into a soft sheen instead of a hot spot on the slide
    // top; metal stays metal (a dark mirror of the room, not grey plastic).
    const float glossCap = playerWeapon ? 0.25f : 0.06f;
    // A cap of 1 leaves the usual 0 to 1 range of metallic untouched for the player's gun, while
    // other weapons drop to 0.04 at most.
    const float metallicCap = playerWeapon ? 1 : 0.04f;
    const float normalStrength = playerWeapon ? 0.2f : 0.35f;
    std::vector<vk::Renderer*> renderers;
    model->GetComponentsInChildren<vk::Renderer>(renderers, true);
    for (vk::Renderer* r : renderers) {
        std::vector<std::shared_ptr<vk::Material>> copies;
        for (const auto& shared : r->sharedMaterials()) {
            // An empty slot is copied as empty, so that the materials after it keep their
            // positions in the list.
            if (!shared) {
                copies.push_back(nullptr);
                continue;
            }
            // The materials are shared, so changing them in place would also alter other renderers
            // that use them. A material used by two renderers ends up as two copies.
            auto m = std::make_shared<vk::Material>(*shared);
            m->smoothness = std::min(m->smoothness, glossCap);
            m->metallic = std::min(m->metallic, metallicCap);
            // The same caps go into the named shader values as well as the members above. HasFloat
            // limits this to the names a material really has.
            for (const char* gloss : {"_Glossiness", "_Smoothness", "_GlossMapScale"})
                if (m->HasFloat(gloss))
                    m->SetFloat(gloss, std::min(m->GetFloat(gloss), glossCap));
            if (m->HasFloat("_Metallic"))
                m->SetFloat("_Metallic", std::min(m->GetFloat("_Metallic"), metallicCap));
            for (const char* toggle : {"_SpecularHighlights", "_GlossyReflections"})
                if (m->HasFloat(toggle))
                    m->SetFloat(toggle, 0);
            if (m->HasFloat("_BumpScale"))
                m->SetFloat("_BumpScale", normalStrength);
            if (m->HasFloat("_OcclusionStrength"))
                m->SetFloat("_OcclusionStrength", std::min(m->GetFloat("_OcclusionStrength"), 0.65f));
            copies.push_back(std::move(m));
        }
        r->SetSharedMaterials(std::move(copies));
    }
}

void EnsureWeaponCollider(vk::SceneObject* model)
{
    if (!model || model->GetComponentInChildren<vk::Collider>(true))
        return;
    std::vector<vk::Renderer*> renderers;
    model->GetComponentsInChildren<vk::Renderer>(renderers, true);
    bool found = false;
    vk::Bounds box;
    for (vk::Renderer* r : renderers) {
        // Hidden parts must not enlarge the box.
        if (!r->enabled() || !r->gameObject()->activeInHierarchy())
            continue;
        // The first box is taken whole, because growing from a default Bounds would enclose that
        // default too.
        if (!found)
            box = r->bounds();
        else
            box.Encapsulate(r->bounds());
        found = true;
    }
    if (!found)
        return;
    vk::Transform& t = model->transform();
    // The renderers' bounds are in world units and the collider's size is in the model's, so the
    // size is divided by the scale: 0.2 at scale 0.5 becomes 0.4. The absolute value keeps a
    // mirrored model's size positive, and the floor of 1e-4 prevents a division by zero.
    const vk::Vec3 scale = glm::max(glm::abs(t.lossyScale()), vk::Vec3(1e-4f));
    auto* collider = model->AddComponent<vk::BoxCollider>();
    collider->SetCenter(t.InverseTransformPoint(box.center));
    collider->SetSize(box.size() / scale);
}

// Tries three sources in order: the definition's own point, the model's shape, and a fixed point
// when there is nothing to measure.
vk::Vec3 EstimateFallbackMuzzlePosition(vk::SceneObject* model, const WeaponDefinition* definition)
{
    const vk::Vec3 configured = definition ? definition->fallbackMuzzleLocalPosition : vk::Vec3(0, 0.01f, 0.78f);
    // The squared length is compared, so 1e-6 means 0.001 from the origin. A point closer than
    // that counts as not configured.
    if (definition && glm::dot(configured, configured) > 1e-6f)
        return configured;
    std::vector<vk::Renderer*> renderers;
    if (model)
        model->GetComponentsInChildren<vk::Renderer>(renderers, true);
    if (renderers.empty())
        return {definition ? configured.x : 0, 0.01f, 0.78f};
    // The box around the renderers in the model's own frame: the muzzle is near the top of its front.
    bool first = true;
    vk::Bounds local;
    for (vk::Renderer* r : renderers)
        for (const vk::Vec3& corner : Corners(r->bounds())) {
            const vk::Vec3 p = model->transform().InverseTransformPoint(corner);
            // The first corner starts a box of zero size at that point, so the origin is not drawn
            // in when the model lies away from it.
            if (first)
                local = {p, vk::Vec3(0)};
            else
                local.Encapsulate(p);
            first = false;
        }
    // A centre of (0, 0.05, 0.1) with extents (0.02, 0.08, 0.12) gives y = 0.05 + 0.016 = 0.066
    // and z = 0.1 + 0.1152 = 0.2152, just short of the front face at 0.22.
    const vk::Vec3 c = local.center, e = local.extents;
    return {c.x, c.y + 0.2f * e.y, c.z + 0.96f * e.z};
}

CameraRigBuildResult BuildCameraRig(AimSolver* aim, WeaponController* weapon, const WeaponDefinition* weaponDefinition,
                                    vk::Transform* parent, const CameraRigSettings& settings)
{
    vk::Scene& scene = CurrentScene();
    CameraRigBuildResult result;

    // Rig, pivot at eye height over the firing point, main camera.
    result.root = scene.CreateObject("CameraRig", parent);
    result.cameraPivot = scene.CreateObject("CameraPivot", &result.root->transform());
    vk::Transform& pivot = result.cameraPivot->transform();
    // This is a world position, unlike the local ones below, so the eye height counts from y = 0
    // even when the parent has been moved.
    pivot.SetPosition({0, settings.eyeLevelMeters, 1});
    vk::SceneObject* cameraObject = scene.CreateObject("Main Camera", &pivot);
    auto* camera = cameraObject->AddComponent<vk::Camera>();
    camera->taggedMain = true;
    camera->clearFlags = vk::CameraClearFlags::Skybox;
    camera->fieldOfView = 58;
    camera->nearClipPlane = 0.02f;
    camera->cullingMask = 0xFFFFFFFFu;
    const bool highQuality =
        settings.quality == GraphicsQualityMode::High || settings.quality == GraphicsQualityMode::ExtraHigh;
    camera->allowHDR = highQuality;
    camera->allowMSAA = highQuality;
    cameraObject->AddComponent<GameplayPresentationFlip>()->Configure(settings.presentationInverted);
    // The screen is not multisampled at any preset; the top one smooths the range's edges in one
    // full-screen pass (under a software rasteriser about as much as the depth of field costs, too
    // much for the default preset's frame).
    if (settings.quality == GraphicsQualityMode::ExtraHigh)
        cameraObject->AddComponent<vk::EdgeSmoothing>();
    // A listener already in the scene wins, which avoids having two.
    if (!scene.FindObjectOfType<vk::AudioListener>(true))
        cameraObject->AddComponent<vk::AudioListener>();

    // Frame and mount; until a model loads, the mount is the gun.
    vk::SceneObject* frame = scene.CreateObject("GunFrame", &pivot);
    result.gunMount = scene.CreateObject("GunMount", &frame->transform());
    // The fill lights aim near this point with numbers of their own, such as (0.02, -0.07, 0.38),
    // so moving the mount means moving their aim points too.
    result.gunMount->transform().SetLocalPosition({0, -0.06f, 0.35f});
    result.gun = result.gunMount;

    // The weapon's model.
    const std::string prefabPath = GetWeaponPrefabPath(weaponDefinition);
    vk::SceneObject* model = nullptr;
    // Both an empty template and a template that returns null leave the mount as the gun, and the
    // model steps below are skipped.
    if (ModelTemplate gunTemplate = WeaponModelSource::Load(prefabPath))
        model = gunTemplate(scene, &result.gunMount->transform());
    if (model) {
        // A stored placement replaces the default entirely; the two are not combined.
        if (const GunModelPlacement& placement = CurrentPlacement())
            placement(model, weaponDefinition);
        else
            PlaceGunModelFromDefinition(model, weaponDefinition);
        SoftenWeaponReflections(model, true);
        model->SetLayerRecursively(GunLayer);
        EnsureWeaponCollider(model);
        result.gun = model;
    }

    // The muzzle: the model's own locator, else one estimated from its shape.
    result.muzzle = WeaponView::FindLocator(result.gun, "barrel");
    if (!result.muzzle)
        result.muzzle = WeaponView::FindLocator(result.gun, "muzzle");
    if (!result.muzzle) {
        result.muzzle = scene.CreateObject("Muzzle", &result.gun->transform());
        // The position is local to result.gun. With a model that is the model's own frame, the one
        // the estimate is made in; without one it is the mount's frame, and the definition's point
        // is used as it is, even at zero.
        result.muzzle->transform().SetLocalPosition(
            model ? EstimateFallbackMuzzlePosition(model, weaponDefinition)
                  : (weaponDefinition ? weaponDefinition->fallbackMuzzleLocalPosition : vk::Vec3(0, 0.01f, 0.78f)));
        // This node is created after the model's layers were set, so it has to take the gun's
        // layer here.
        result.muzzle->SetLayer(result.gun->layer());
    }

    // The rig's component.
    result.root->AddComponent<CameraRig>()->Configure(aim, &pivot, weapon);

    // The gun's own light, so it reads well whatever the room's lighting.
    BuildFillLight(scene, pivot, {"GunFillLight_Main", {0.08f, 0.03f, 0.18f}, {0.02f, -0.07f, 0.38f}, 0.62f, 1.35f});
    BuildFillLight(scene, pivot, {"GunFillLight_Secondary", {-0.12f, 0.01f, 0.22f}, {0, -0.08f, 0.42f}, 0.34f, 1.2f});
    return result;
}

} // namespace velkaro::RuntimeBootstrap
