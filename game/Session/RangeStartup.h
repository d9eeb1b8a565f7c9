#pragma once
// Settles the view when a range has been built: a wide field of view while the sensors warm up, then
// the aim snapped to the sensor, the camera pivot and the sights lined up, and the aimed field of view.
// One per range build; removes itself when its routine ends.
#include "engine/core/Component.h"

namespace vk {
class Camera;
}

namespace velkaro {

class SensorInputService;
class AimSolver;
class TargetSystem;
class RangeGestureInput;
class WeaponView;

class RangeStartup : public vk::Component {
public:
    // Takes each argument that is present; a missing one leaves the field as it was.
    void Configure(SensorInputService* sensor, AimSolver* aim, TargetSystem* targets, vk::Transform* pivot,
                   RangeGestureInput* gesture, vk::Camera* cameraSource, WeaponView* view);

    void Start() override;
    bool WantsUpdate() const override { return false; }

    vk::Ref<SensorInputService> sensorInput;
    vk::Ref<AimSolver> aimSolver;
    vk::Ref<TargetSystem> targetSystem;
    vk::Ref<vk::SceneObject> cameraPivot;
    vk::Ref<RangeGestureInput> gestureInput;
    vk::Ref<vk::Camera> viewCamera;
    vk::Ref<WeaponView> weaponView;
    float settleDelaySeconds = 0.15f;
    int warmupFrames = 2;
    float startupFov = 68;
    float aimedFov = 58;

private:
    vk::Routine Settle();
};

} // namespace velkaro
