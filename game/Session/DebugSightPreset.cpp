/*
 * Switches the aim solver, weapon view and gestures together between a pinned calibration aim and
 * free aiming, working out the pinned rotation from where the camera pivot and the target stand at
 * the time of the call.
 */
#include "Session/DebugSightPreset.h"

#include "Input/AimSolver.h"
#include "Input/RangeGestureInput.h"
#include "Session/RuntimeBootstrapState.h"
#include "Weapons/WeaponView.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace velkaro::RuntimeBootstrap {

void ApplyDebugPreset(bool enabled, AimSolver* aim, vk::Transform* cameraPivot, WeaponView* weaponView,
                      RangeGestureInput* gestureInput)
{
    if (!aim || !cameraPivot)
        return;
    if (!enabled) {
        aim->ClearFixedAim();
        if (weaponView)
            weaponView->SetDebugSightAdjustments(false);
        if (gestureInput) {
            // Swipe aiming is switched off in both states; what differs between them is the
            // operation swipe.
            gestureInput->allowSwipeAim = false;
            gestureInput->SetAllowOperationSwipe(true);
        }
        return;
    }
    const vk::SceneObject* target = state.range.activeTargetTransform.Get();
    if (!target)
        return;
    // Below a squared length of 1e-8, a distance of 0.0001, there is no usable direction to look
    // along, so the pivot's current rotation is pinned instead.
    const vk::Vec3 toTarget = target->transform().position() - cameraPivot->position();
    const vk::Quat look = glm::dot(toTarget, toTarget) > 1e-8f ? vk::math::LookRotation(toTarget, vk::math::Up)
                                                               : cameraPivot->rotation();
    aim->SetFixedAim(look, true);
    if (weaponView)
        weaponView->SetDebugSightAdjustments(true);
    if (gestureInput) {
        gestureInput->allowSwipeAim = false;
        gestureInput->SetAllowOperationSwipe(false);
        gestureInput->SetGunRotated(false, true);
    }
}

} // namespace velkaro::RuntimeBootstrap
