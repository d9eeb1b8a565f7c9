#pragma once
// Interim form of the component; its complete behaviour replaces this.
#include "engine/core/Component.h"

namespace velkaro {

class VolumeButtonInput : public vk::Component {
public:
    bool presentationInverted = false;
    bool allowTouchFallback = true;
    bool captureVolumeKeys = false;
    void SetVolumeCaptureEnabled(bool enabled) { captureVolumeKeys = enabled; }
    bool WantsUpdate() const override { return false; }
};

} // namespace velkaro
