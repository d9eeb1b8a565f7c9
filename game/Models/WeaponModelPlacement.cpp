/*
 * Seats a gun model in its mount: the definition gives the local position, rotation and scale, and
 * later steps adjust that result in place. PlaceGameplayWeaponModel runs the steps in the order
 * they need, since the pose and scale steps work on whatever transform they find and build up if
 * repeated. Sizes are compared by the diagonal of the world box around a model's renderers,
 * against an M1911 measured on a temporary copy in the engine's scene. That size and the Glock
 * materials outlive a single call, so later guns reuse them.
 */
#include "Models/WeaponModelPlacement.h"

#include "Content/IdText.h"
#include "Content/WeaponCatalog.h"
#include "Content/WeaponDefinition.h"
#include "Models/PrefabLibrary.h"
#include "Weapons/WeaponMaterials.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cctype>

namespace velkaro::RuntimeBootstrap {
namespace {

// `loaded` is kept apart from the pointers so that a load which gave null is not tried again for
// each gun.
struct GlockMaterials {
    bool loaded = false;
    std::shared_ptr<vk::Material> main, ammo;
};

GlockMaterials& Glock()
{
    static GlockMaterials materials;
    return materials;
}

bool IsWeapon(const WeaponDefinition* definition, const char* id) { return definition && IdsMatch(definition->weaponId, id); }

float Diagonal(const vk::Bounds& b) { return glm::length(b.size()); }

void ApplyDefinitionPlacement(vk::Transform& t, const WeaponDefinition* definition)
{
    t.SetLocalPosition(definition ? definition->gunLocalPosition : vk::Vec3(0, -0.02f, 0));
    t.SetLocalEulerAngles(definition ? definition->gunLocalEuler : vk::Vec3(0));
    // The floor of 0.01 keeps a zero or negative scale from flattening or mirroring the gun. With
    // no definition, the scale is the one a default-constructed WeaponDefinition carries.
    t.SetLocalScale(vk::Vec3(definition ? std::max(definition->gunLocalScale, 0.01f) : WeaponDefinition().gunLocalScale));
}

} // namespace

std::shared_ptr<vk::ModelTemplate> LoadPrefab(std::string_view path) { return PrefabLibrary::LoadModel(path); }

bool IsAmmoName(std::string_view name)
{
    std::string lower(name);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word : {"bullet", "cartridge", "cartrige", "round", "shell", "casing"})
        if (lower.find(word) != std::string::npos)
            return true;
    return false;
}

bool GetRenderBounds(const vk::SceneObject* target, vk::Bounds& bounds)
{
    if (!target)
        return false;
    std::vector<vk::Renderer*> renderers;
    target->GetComponentsInChildren<vk::Renderer>(renderers, true);
    for (size_t i = 0; i < renderers.size(); ++i) {
        // The first box replaces what the caller passed in, so a default box at the origin never
        // stretches the result. With no renderers, `bounds` stays untouched.
        if (i == 0)
            bounds = renderers[i]->bounds();
        else
            bounds.Encapsulate(renderers[i]->bounds());
    }
    return !renderers.empty();
}

void ApplyGameplayWeaponPose(vk::Transform* gunTransform, const WeaponDefinition* definition)
{
    // Adds to the current position, so a second call without a fresh placement shifts the gun
    // again.
    if (gunTransform && IsWeapon(definition, Glock19WeaponId))
        gunTransform->SetLocalPosition(gunTransform->localPosition() + vk::Vec3(0, 0, GlockGameplayZOffset));
}

void ApplyWeaponModelOverrides(vk::SceneObject* gunObject, const WeaponDefinition* definition)
{
    if (!gunObject || !IsWeapon(definition, Glock19WeaponId))
        return;
    GlockMaterials& glock = Glock();
    if (!glock.loaded) {
        glock.main = PrefabLibrary::LoadMaterial(GlockMainMaterialResource);
        glock.ammo = PrefabLibrary::LoadMaterial(GlockAmmoMaterialResource);
        glock.loaded = true;
    }
    WeaponMaterials::ApplyGlockMaterials(gunObject, glock.main, glock.ammo);
}

float GetM1911ReferenceBoundsMagnitude()
{
    // Only a successful measurement is stored. Each failure returns -1 and leaves the cache empty,
    // so a later call tries again.
    if (m1911ReferenceBoundsMagnitude > 0)
        return m1911ReferenceBoundsMagnitude;
    const std::shared_ptr<WeaponDefinition> m1911 = FindWeaponDefinitionById(M1911WeaponId);
    vk::Engine* engine = vk::Engine::Current();
    if (!m1911 || !engine)
        return -1;
    const std::shared_ptr<vk::ModelTemplate> model = LoadPrefab(GetWeaponPrefabPath(m1911.get()));
    if (!model)
        return -1;
    vk::Scene& scene = engine->scene();
    // The copy hangs under its own parent instead of the gun mount, which keeps the mount's
    // transform out of the measured size.
    vk::SceneObject* reference = scene.CreateObject("M1911ScaleReference");
    vk::SceneObject* gun = model->Instantiate(scene, &reference->transform());
    float result = -1;
    if (gun) {
        ApplyDefinitionPlacement(gun->transform(), m1911.get());
        ApplyWeaponModelOverrides(gun, m1911.get());
        vk::Bounds bounds;
        if (GetRenderBounds(gun, bounds))
            result = m1911ReferenceBoundsMagnitude = std::max(Diagonal(bounds), 0.01f);
    }
    scene.DestroyImmediate(reference);
    return result;
}

void NormalizeWeaponScaleAgainstM1911(vk::SceneObject* gunObject, const WeaponDefinition* definition)
{
    if (!gunObject || !definition)
        return;
    // The M1911 is the reference and keeps its size. It does not set the reference either: the menu
    // shows it at another scale than the range does, and a reference taken there made every other gun
    // at the range too small. The reference is always the M1911 as its definition places it.
    if (IsWeapon(definition, M1911WeaponId))
        return;
    vk::Bounds bounds;
    const float reference = GetM1911ReferenceBoundsMagnitude();
    if (reference <= 0 || !GetRenderBounds(gunObject, bounds))
        return;
    // With a reference of 0.30, a gun of 0.20 grows by 1.5, while one of 0.05 would need 6 and
    // stops at 3.4, ending at 0.17. The lower bound of the divisor avoids dividing by zero for an
    // empty box.
    const float factor = std::clamp(reference / std::max(Diagonal(bounds), 0.0001f), 0.45f, 3.4f);
    // A gun within 2% of the reference keeps its scale.
    if (std::abs(factor - 1) > 0.02f)
        gunObject->transform().SetLocalScale(gunObject->transform().localScale() * factor);
}

void ApplyGameplayWeaponScale(vk::SceneObject* gunObject, const WeaponDefinition* definition)
{
    if (gunObject && IsWeapon(definition, Glock19WeaponId))
        gunObject->transform().SetLocalScale(gunObject->transform().localScale() * GlockGameplayScaleMultiplier);
}

void PlaceGameplayWeaponModel(vk::SceneObject* gunObject, const WeaponDefinition* definition)
{
    if (!gunObject)
        return;
    // Sets absolute values, so placing the same gun again starts afresh instead of adding to the
    // earlier adjustments.
    ApplyDefinitionPlacement(gunObject->transform(), definition);
    ApplyGameplayWeaponPose(&gunObject->transform(), definition);
    ApplyWeaponModelOverrides(gunObject, definition);
    // A true-size model already has the size the eye should see; rescaling it towards the M1911 would
    // give the Glock the M1911's size.
    if (definition && definition->gunModelTrueScale)
        return;
    NormalizeWeaponScaleAgainstM1911(gunObject, definition);
    // Comes after the normalisation, which would otherwise measure the multiplied size and cancel
    // the multiplier.
    ApplyGameplayWeaponScale(gunObject, definition);
}

// A fresh struct also clears `loaded`, so the next Glock loads its materials again. The M1911 size
// is not touched here.
void ResetWeaponModelCaches() { Glock() = {}; }

} // namespace velkaro::RuntimeBootstrap
