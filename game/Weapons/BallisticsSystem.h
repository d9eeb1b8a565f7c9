#pragma once
// Interim form of the component; its complete behaviour replaces this.
#include "engine/core/Component.h"
#include "Weapons/WeaponController.h"
namespace velkaro {

class BallisticsSystem : public vk::Component {
public:
    void Configure(WeaponController*, const WeaponDefinition*) {}
    bool WantsUpdate() const override { return false; }
};

} // namespace velkaro
