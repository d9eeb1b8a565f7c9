#pragma once
// Interim form of the component; its complete behaviour replaces this.
#include "engine/core/Component.h"
#include "Weapons/WeaponDefinition.h"
namespace velkaro {

class WeaponState : public vk::Component {
public:
    void ConfigureWeapon(const WeaponDefinition*) {}
    void ResetWeapon() {}
    bool WantsUpdate() const override { return false; }
};

} // namespace velkaro
