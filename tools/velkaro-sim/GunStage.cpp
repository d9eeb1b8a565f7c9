/*
 * Prepares a gun for picture modes in three steps that depend on each other. Open fills in the
 * weapon definition and the start-up components, Build creates the lane and a camera rig from
 * them, and MountGun connects the rig's gun to the view. Build and MountGun use those pointers
 * without checking them again, so a caller must stop when Open returns non-zero.
 */
#include "GunStage.h"

#include "Scenery.h"
#include "SimCommand.h"

#include "Content/WeaponCatalog.h"
#include "Content/WeaponDefinition.h"
#include "Input/AimSolver.h"
#include "Input/SensorInputService.h"
#include "Session/RuntimeBootstrap.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Scene.h"

#include <iostream>

namespace velkaro::sim {

int GunStage::Open(vk::Scene& scene, const std::optional<std::string>& weaponId)
{
    definition = RuntimeBootstrap::GetActiveWeaponDefinition();
    // An unknown id leaves the definition null and stops here; it does not fall back to the active
    // weapon fetched above.
    if (weaponId) {
        definition = RuntimeBootstrap::FindWeaponDefinitionById(*weaponId);
        if (!definition)
            return UsageError("unknown weapon '" + *weaponId + "'");
    }
    sensor = scene.FindObjectOfType<SensorInputService>();
    aim = scene.FindObjectOfType<AimSolver>();
    state = scene.FindObjectOfType<WeaponState>();
    controller = scene.FindObjectOfType<WeaponController>();
    view = scene.FindObjectOfType<WeaponView>();
    if (!sensor || !aim || !state || !controller || !view) {
        std::cerr << "velkaro-sim: the start-up components are missing\n";
        return 1;
    }
    return 0;
}

void GunStage::Build(vk::Scene& scene)
{
    lane = &scene.CreateObject("GunLane")->transform();
    LaneShell(scene, lane, -1, 25, {0.4f, 0.4f, 0.38f, 1});
    SceneryBox(scene, lane, "Bench", {0, 0.9f, 1.45f}, {1.6f, 0.06f, 0.5f}, {0.43f, 0.37f, 0.3f, 1});
    SceneryLight(scene, lane, "KeyLight", {40, 20, 0}, 0.7f);
    SceneryLight(scene, lane, "FillLight", {60, 200, 0}, 0.2f);
    rig = RuntimeBootstrap::BuildCameraRig(aim, controller, definition.get(), nullptr, RuntimeBootstrap::GetCameraRigSettings());
}

void GunStage::MountGun(RangeGestureInput* gestures)
{
    view->ApplyWeaponDefinition(definition.get());
    view->SetRuntimeModelParts(nullptr, {}, {}, false);
    // Dereferences the rig's gun and mount, which are filled in by Build.
    view->Configure(controller, state, &rig.gun->transform(), &rig.gunMount->transform(), gestures, sensor);
}

} // namespace velkaro::sim
