#pragma once
// Interim form of the component; its complete behaviour replaces this.
#include "engine/core/Component.h"
#include "Input/AimSolver.h"
#include "Weapons/WeaponDefinition.h"
namespace vk { class Camera; }
namespace velkaro {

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
    vk::Ref<SensorInputService> sensorInput;
    vk::Ref<AimSolver> aimSolver;
    bool WantsUpdate() const override { return false; }
};

} // namespace velkaro
