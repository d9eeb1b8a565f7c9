#pragma once
// CameraRig turns the camera pivot (the shooter's head, carrying the main camera and the gun mount)
// to the aim of this frame, plus the camera's own recoil kick: every shot raises the view and throws
// it a little sideways, stacking up to a limit, and the kick returns to zero at a fixed rate.
//
// One rig per round, on the "CameraRig" object built by BuildCameraRig and destroyed with the range.
// The aim solver, pivot and controller are not owned. The pivot is turned in LateUpdate, after the
// aim solver's Update of the same frame.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace vk {
class Random;
}

namespace velkaro {

class AimSolver;
class WeaponController;

class CameraRig : public vk::Component {
public:
    vk::Ref<AimSolver> aimSolver;
    vk::Ref<vk::SceneObject> cameraPivot;
    vk::Ref<WeaponController> weapon;
    float recoilKickPitch = 2.2f;   // degrees up per shot
    float recoilKickYaw = 0.6f;     // degrees of random sideways kick per shot (+-)
    float recoilReturnSpeed = 10;   // degrees per second back to zero
    float recoilOffsetPitch = 0;    // current kick, in [0, 1.4 x recoilKickPitch]
    float recoilOffsetYaw = 0;      // current kick, in [-2 x recoilKickYaw, 2 x recoilKickYaw]

    // Present arguments replace the stored ones; a new controller takes over the shot listener.
    void Configure(AimSolver* solver, vk::Transform* pivot, WeaponController* weaponController);
    // The kick of one shot (nothing while the aim is pinned).
    void HandleShotFired();
    void SetRandomSource(vk::Random* random) { random_ = random; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Attach();
    void Detach();
    bool IsAimFixed() const;

    vk::Ref<WeaponController> listened_;
    vk::EventHandle shotHandle_ = 0;
    vk::Random* random_ = nullptr;
};

} // namespace velkaro
