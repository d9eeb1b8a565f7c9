#pragma once
// Interim form of the component; its complete behaviour replaces this.
#include "engine/core/Component.h"

namespace velkaro {

class SensorInputService : public vk::Component {
public:
    bool upsideDownMode = false;
    void Recenter() {}
    bool WantsUpdate() const override { return false; }
};

} // namespace velkaro
