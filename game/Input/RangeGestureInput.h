#pragma once
// Interim form of the touch gesture recogniser (outputs and configuration only); its complete
// behaviour replaces this. The one-frame trigger flags are read by the weapon controller in the frame
// they are set.
#include "engine/core/Component.h"
#include "Input/AimSolver.h"
#include "Weapons/WeaponDefinition.h"

namespace vk {
class Camera;
}

namespace velkaro {

enum class GunSide : int { Right = 0, Left = 1 };

class RangeGestureInput : public vk::Component {
public:
    bool presentationInverted = false;
    void Configure(SensorInputService* sensor, AimSolver* aim, vk::Transform* gun, vk::Camera* cameraOverride)
    {
        (void)gun;
        (void)cameraOverride;
        if (sensor)
            sensorInput = sensor;
        if (aim)
            aimSolver = aim;
    }
    void ApplyWeaponHotspotProfile(const WeaponHotspotProfile*) {}

    bool RackTriggered() const { return rackTriggered_; }
    bool RecenterTriggered() const { return recenterTriggered_; }
    bool EjectTriggered() const { return ejectTriggered_; }
    bool InsertTriggered() const { return insertTriggered_; }
    bool SlideReleaseTriggered() const { return slideReleaseTriggered_; }
    bool RotateTriggered() const { return rotateTriggered_; }
    bool IsGunRotated() const { return isGunRotated_; }
    GunSide RotationSide() const { return rotationSide_; }
    bool LeftSideVisible() const { return leftSideVisible_; }

    vk::Ref<SensorInputService> sensorInput;
    vk::Ref<AimSolver> aimSolver;
    bool WantsUpdate() const override { return false; }

protected:
    bool rackTriggered_ = false, recenterTriggered_ = false, ejectTriggered_ = false, insertTriggered_ = false;
    bool slideReleaseTriggered_ = false, rotateTriggered_ = false;
    bool isGunRotated_ = false;
    GunSide rotationSide_ = GunSide::Right;
    bool leftSideVisible_ = false;
};

} // namespace velkaro
