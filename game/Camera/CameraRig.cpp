/*
 * Turns the camera pivot to the solver's aim in LateUpdate, with a recoil offset on top. Shots
 * arrive through a ShotFired subscription held while the component is enabled; each adds a kick,
 * which LateUpdate then winds back to zero. A fixed aim takes no recoil.
 */
#include "Camera/CameraRig.h"

#include "Input/AimSolver.h"
#include "Weapons/WeaponController.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace velkaro {

void CameraRig::Configure(AimSolver* solver, vk::Transform* pivot, WeaponController* weaponController)
{
    if (solver)
        aimSolver = solver;
    if (pivot)
        cameraPivot = &pivot->gameObject();
    // While disabled, only the reference is stored; OnEnable subscribes later.
    if (weaponController) {
        weapon = weaponController;
        if (IsActiveAndEnabled())
            Attach();
    }
}

void CameraRig::OnEnable() { Attach(); }
void CameraRig::OnDisable() { Detach(); }

void CameraRig::Attach()
{
    // Dropping the old subscription first keeps one shot from kicking twice.
    Detach();
    if (WeaponController* controller = weapon.Get()) {
        listened_ = controller;
        shotHandle_ = controller->ShotFired.Add([this](vk::Vec3, vk::Vec3) { HandleShotFired(); });
    }
}

void CameraRig::Detach()
{
    // The handle belongs to the controller subscribed to, which after Configure may differ from
    // weapon.
    if (WeaponController* controller = listened_.Get())
        controller->ShotFired.Remove(shotHandle_);
    listened_.Reset();
    shotHandle_ = 0;
}

bool CameraRig::IsAimFixed() const { return aimSolver && aimSolver->IsFixedAim(); }

void CameraRig::HandleShotFired()
{
    if (IsAimFixed())
        return;
    vk::Random& random = random_ ? *random_ : vk::Random::Shared();
    const float r = -recoilKickYaw + 2 * recoilKickYaw * random.Value();
    // With a pitch kick of 2, two shots in quick succession give 2, then 2.8, the ceiling of 1.4
    // kicks.
    recoilOffsetPitch = vk::math::Clamp(recoilOffsetPitch + recoilKickPitch, 0.0f, 1.4f * recoilKickPitch);
    recoilOffsetYaw = vk::math::Clamp(recoilOffsetYaw + r, -2 * recoilKickYaw, 2 * recoilKickYaw);
}

void CameraRig::LateUpdate()
{
    AimSolver* solver = aimSolver.Get();
    vk::SceneObject* pivot = cameraPivot.Get();
    if (!solver || !pivot)
        return;
    if (solver->IsFixedAim()) {
        // Clearing the offsets keeps old recoil from reappearing once the aim is no longer fixed.
        recoilOffsetPitch = recoilOffsetYaw = 0;
        pivot->transform().SetRotation(solver->AimRotation());
        return;
    }
    const float step = recoilReturnSpeed * time().deltaTime;
    recoilOffsetPitch = vk::math::MoveTowards(recoilOffsetPitch, 0, step);
    recoilOffsetYaw = vk::math::MoveTowards(recoilOffsetYaw, 0, step);
    // Negative pitch raises the view; the kick turns about the world axes after the aim.
    pivot->transform().SetRotation(vk::math::Euler(-recoilOffsetPitch, recoilOffsetYaw, 0) * solver->AimRotation());
}

} // namespace velkaro
