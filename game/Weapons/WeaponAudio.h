#pragma once
// Interim form of the component; its complete behaviour replaces this.
#include "engine/core/Component.h"

namespace velkaro {

class WeaponAudio : public vk::Component {
public:

    bool WantsUpdate() const override { return false; }
};

} // namespace velkaro
