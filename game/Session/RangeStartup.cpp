/*
 * Runs the one-off settling of a new range as a routine begun by Start, on whatever components
 * Configure was given. Pointers are fetched from their references again after each wait and
 * checked, so a component that is missing or gone skips the steps that need it and the rest still
 * run.
 */
#include "Session/RangeStartup.h"

#include "Input/AimSolver.h"
#include "Input/RangeGestureInput.h"
#include "Input/SensorInputService.h"
#include "Targets/TargetSystem.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace velkaro {

void RangeStartup::Configure(SensorInputService* sensor, AimSolver* aim, TargetSystem* targets, vk::Transform* pivot,
                             RangeGestureInput* gesture, vk::Camera* cameraSource, WeaponView* view)
{
    if (sensor)
        sensorInput = sensor;
    if (aim)
        aimSolver = aim;
    if (targets)
        targetSystem = targets;
    if (pivot)
        cameraPivot = &pivot->gameObject();
    if (gesture)
        gestureInput = gesture;
    if (cameraSource)
        viewCamera = cameraSource;
    if (view)
        weaponView = view;
}

void RangeStartup::Start() { StartRoutine(Settle()); }

vk::Routine RangeStartup::Settle()
{
    if (vk::Camera* camera = viewCamera.Get())
        camera->fieldOfView = startupFov;
    for (int i = 0; i < warmupFrames; ++i)
        co_await vk::NextFrame();
    AimSolver* aim = aimSolver.Get();
    // Recentring comes before the snap, so the aim is taken from the new centre. With fixedAim
    // both are left out, yet the pivot still takes AimRotation.
    if (SensorInputService* sensor = sensorInput.Get(); sensor && (!aim || !aim->fixedAim))
        sensor->Recenter();
    if (aim && !aim->fixedAim) {
        aim->SnapToSensor();
        aim->ResetSwipeOffset();
    }
    if (vk::SceneObject* pivot = cameraPivot.Get(); pivot && aim)
        pivot->transform().SetRotation(aim->AimRotation());
    if (WeaponView* view = weaponView.Get())
        view->RealignIronSights();
    if (settleDelaySeconds > 0)
        co_await vk::WaitForSeconds(settleDelaySeconds);
    if (TargetSystem* targets = targetSystem.Get())
        targets->ResetTargets();
    if (vk::Camera* camera = viewCamera.Get())
        camera->fieldOfView = aimedFov;
    // Destroys the component whose routine is still running, so no member may be touched after
    // this.
    scene().Destroy(this);
}

} // namespace velkaro
