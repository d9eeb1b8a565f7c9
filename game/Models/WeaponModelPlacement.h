#pragma once
// Placing the gun model for gameplay and the per-model adjustments: the Glock 19's pose, materials and
// scale, and the scale normalisation of every other weapon against the M1911's size. Called by the
// camera rig right after the model is created inside the gun mount (PlaceGameplayWeaponModel runs the
// steps in order); the menu showcase uses ApplyWeaponModelOverrides and
// NormalizeWeaponScaleAgainstM1911 on their own. The M1911 reference size (the M1911 model placed by
// its definition, measured once by GetM1911ReferenceBoundsMagnitude, never by what a screen shows) is
// cached in RuntimeBootstrap::m1911ReferenceBoundsMagnitude; the two Glock materials are loaded once.
#include "engine/render/Bounds.h"
#include "engine/render/ModelTemplate.h"

#include <memory>
#include <string_view>

namespace vk {
class SceneObject;
class Transform;
} // namespace vk

namespace velkaro {
struct WeaponDefinition;
}

namespace velkaro::RuntimeBootstrap {

// The M1911 reference size once measured, -1 until then; forgotten with the session (ResetState).
inline float m1911ReferenceBoundsMagnitude = -1;

// The model template at a resource path (the file, else the built-in model; see PrefabLibrary).
std::shared_ptr<vk::ModelTemplate> LoadPrefab(std::string_view path);

// Local position, rotation and scale from the definition, then the pose, the material overrides, and
// (only for a model not at true size, see WeaponDefinition::gunModelTrueScale) the normalisation and
// the gameplay scale.
void PlaceGameplayWeaponModel(vk::SceneObject* gunObject, const WeaponDefinition* definition);
void ApplyGameplayWeaponPose(vk::Transform* gunTransform, const WeaponDefinition* definition);
void ApplyWeaponModelOverrides(vk::SceneObject* gunObject, const WeaponDefinition* definition);
void NormalizeWeaponScaleAgainstM1911(vk::SceneObject* gunObject, const WeaponDefinition* definition);
void ApplyGameplayWeaponScale(vk::SceneObject* gunObject, const WeaponDefinition* definition);
// The M1911 model's diagonal (cached once measured; -1 when it cannot be measured).
float GetM1911ReferenceBoundsMagnitude();
// The world box around every renderer under target (inactive ones included); false when there is none.
bool GetRenderBounds(const vk::SceneObject* target, vk::Bounds& bounds);
// Whether an object name names ammunition ("bullet", "cartridge", the "cartrige" misspelling,
// "round", "shell", "casing"), ignoring case.
bool IsAmmoName(std::string_view name);

// Forgets the cached Glock materials (tests that swap the resource root).
void ResetWeaponModelCaches();

} // namespace velkaro::RuntimeBootstrap
