#pragma once
// Interim form of the component; its complete behaviour replaces this.
#include "engine/core/Component.h"
#include "Input/SensorInputService.h"
namespace velkaro {

class AimSolver : public vk::Component {
public:
    bool fixedAim = false;
    void Configure(SensorInputService* inputService, float sensitivityOverride)
    {
        if (inputService)
            sensorInput = inputService;
        if (sensitivityOverride > 0)
            sensitivity = sensitivityOverride;
    }
    void SnapToSensor() {}
    void ResetSwipeOffset() {}
    vk::Quat AimRotation() const { return vk::math::Identity(); }
    vk::Ref<SensorInputService> sensorInput;
    float sensitivity = 1;
    bool WantsUpdate() const override { return false; }
};

} // namespace velkaro
