#pragma once
// Interim form of the component; its complete behaviour replaces this.
#include "engine/core/Component.h"
#include "App/GameConfig.h"
#include "Input/RangeGestureInput.h"
#include "Input/VolumeButtonInput.h"
#include "Weapons/WeaponState.h"
namespace velkaro {

class WeaponController : public vk::Component {
public:
    bool shotDispersionEnabled = true;
    float cooldownSeconds = 0.25f;
    void Configure(VolumeButtonInput* input, RangeGestureInput* gestureSource, WeaponState* state,
                   vk::Transform* muzzleTransform, float cooldownOverride)
    {
        (void)input;
        (void)gestureSource;
        (void)state;
        (void)muzzleTransform;
        if (cooldownOverride > 0)
            cooldownSeconds = cooldownOverride;
    }
    void ApplyWeaponDefinition(const WeaponDefinition*, const GameConfig*) {}
    bool WantsUpdate() const override { return false; }
};

} // namespace velkaro
