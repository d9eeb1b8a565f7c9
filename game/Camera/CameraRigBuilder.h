#pragma once
// Builds the per-round camera rig: "CameraRig" (with the CameraRig component) > "CameraPivot" at eye
// height over the firing point > "Main Camera" (with GameplayPresentationFlip and, when the scene has
// none, the audio listener), "GunFrame" > "GunMount" > the weapon's model (drawn on the gun layer and
// lit by the rig's two fill lights), the muzzle node, and the fill lights "GunFillLight_Main" and
// "GunFillLight_Secondary" under the pivot.
//
// Called once per round by the round start, which destroys the previous rig first and hands the
// results to the weapon controller (muzzle), the weapon view (gun and mount) and the start-up
// settling (pivot). The rig belongs to the session and is destroyed with the range.
#include "Content/PreferenceModes.h"
#include "Weapons/WeaponModelSource.h"
#include "engine/core/Math.h"

#include <functional>

namespace vk {
class SceneObject;
class Transform;
} // namespace vk

namespace velkaro {

class AimSolver;
class WeaponController;
struct WeaponDefinition;

struct CameraRigBuildResult {
    vk::SceneObject* root = nullptr;        // "CameraRig"
    vk::SceneObject* muzzle = nullptr;      // the model's barrel or muzzle locator, else "Muzzle"
    vk::SceneObject* gun = nullptr;         // the model's root, or the mount when no model loaded
    vk::SceneObject* gunMount = nullptr;    // "GunMount"
    vk::SceneObject* cameraPivot = nullptr; // "CameraPivot"
};

namespace RuntimeBootstrap {

// The layer the gun is drawn on: the fill lights light only it and the touch ray tests only it.
inline constexpr int GunLayer = 8;

// What the rig takes from the player's preferences; handed in by the round start. The defaults are a
// fresh player's.
struct CameraRigSettings {
    float eyeLevelMeters = 1.64f;
    GraphicsQualityMode quality = GraphicsQualityMode::High; // High and above: HDR and MSAA
    bool presentationInverted = false;                       // the device held upside down
};

// Builds the rig under `parent` (none: the top of the scene) in the current engine's scene.
CameraRigBuildResult BuildCameraRig(AimSolver* aim, WeaponController* weapon, const WeaponDefinition* weaponDefinition,
                                    vk::Transform* parent = nullptr, const CameraRigSettings& settings = {});

// Places a freshly created gun model under the mount for its definition. The default puts it at the
// definition's gunLocalPosition, gunLocalEuler and uniform gunLocalScale; the model code replaces it
// with the full placement (overrides, scale normalisation, per-weapon pose).
using GunModelPlacement = std::function<void(vk::SceneObject* model, const WeaponDefinition* definition)>;
void SetGunModelPlacement(GunModelPlacement placement);
void PlaceGunModelFromDefinition(vk::SceneObject* model, const WeaponDefinition* definition);

// Rougher copies of the model's materials, so the player's own gun shows no glare over the sights.
void SoftenWeaponReflections(vk::SceneObject* model, bool playerWeapon);
// A box collider around the model's enabled renderers on its root, unless it has a collider.
void EnsureWeaponCollider(vk::SceneObject* model);
// Where the muzzle of a model without a muzzle locator probably is, in the model's own frame.
vk::Vec3 EstimateFallbackMuzzlePosition(vk::SceneObject* model, const WeaponDefinition* definition);

} // namespace RuntimeBootstrap
} // namespace velkaro
