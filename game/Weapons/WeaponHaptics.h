#pragma once
// Interim form of the component; its complete behaviour replaces this.
#include "engine/core/Component.h"
#include "Weapons/WeaponController.h"
namespace velkaro {

class WeaponHaptics : public vk::Component {
public:
    void ApplyWeaponDefinition(const WeaponDefinition*) {}
    void Configure(WeaponController*) {}
    bool WantsUpdate() const override { return false; }
};

} // namespace velkaro
