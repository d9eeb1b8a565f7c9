#pragma once
// RuntimeBootstrap: the composition root of the application. The platform calls Initialize once at
// start; it builds every long-lived component on one root object, loads the catalogs and the
// preferences, configures the components from the active weapon and shows the menu once the display
// has settled. Its session state is RuntimeBootstrap::state (RuntimeBootstrapState.h); its other
// concerns live in their own headers (WeaponCatalog, LevelCatalog, Preferences, RangeSession, MainMenu).
#include "Camera/CameraRigBuilder.h"
#include "Runtime/RunningEngine.h"
#include "Session/RuntimeBootstrapState.h"

#include "engine/core/Scene.h"
#include "engine/runtime/Engine.h"

#include <functional>
#include <memory>

namespace velkaro {

struct GameConfig;
struct WeaponDefinition;
class AppBootstrap;
class SensorInputService;
class VolumeButtonInput;

namespace RuntimeBootstrap {

// Builds the runtime scene the first time; later calls do nothing. The session ends with the engine it
// was built on: Shutdown runs when that engine is destroyed.
void Initialize();
// Forgets the session: its state, the model source and gun placement Initialize installed, the cached
// models, the round's context and the sight calibration in force. Nothing of one engine's session reaches the next one.
void Shutdown();
void BuildRuntimeScene();
// Automatic rotation off for all four orientations.
void ApplyAppScreenOrientationLock();
// The single volume-key input, on an object named "VolumeInputBridge" under `parent`.
VolumeButtonInput* EnsureVolumeInput(vk::SceneObject* parent);
std::shared_ptr<GameConfig> ResolveGameConfig(AppBootstrap* app);
void ConfigureSensorInput(SensorInputService* sensor);
// The camera rig as the player's preferences ask for it (eye height, quality, orientation).
CameraRigSettings GetCameraRigSettings();
float GetWeaponFireCooldown(const WeaponDefinition* definition, const GameConfig* config);
void BuildInitialMenuWhenDisplayReady(vk::SceneObject* root, std::function<void()> onStart, int finalScore,
                                      int finalXCount);

// First component of type T anywhere in the scene (inactive objects included), or a new one on `root`.
template <typename T> T* FindOrCreateComponent(vk::SceneObject* root)
{
    if (T* existing = CurrentScene().FindObjectOfType<T>(true))
        return existing;
    return root ? root->AddComponent<T>() : nullptr;
}

// Adds a T to `target` when it has none.
template <typename T> void EnsureCollider(vk::SceneObject* target)
{
    if (target && !target->GetComponent<T>())
        target->AddComponent<T>();
}

} // namespace RuntimeBootstrap
} // namespace velkaro
