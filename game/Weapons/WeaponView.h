#pragma once
// Interim form of the component; its complete behaviour replaces this.
#include "engine/core/Component.h"
#include "Weapons/WeaponDefinition.h"
namespace velkaro {

class WeaponView : public vk::Component {
public:
    void ApplyWeaponDefinition(const WeaponDefinition*) {}
    void RealignIronSights() {}
    bool WantsUpdate() const override { return false; }
};

} // namespace velkaro
