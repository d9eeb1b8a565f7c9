#pragma once
// The process-wide rotation that turns the muzzle's forward axis into the direction a shot really
// leaves in, so shots over aligned sights land where the sights point. Set and cleared by the iron-sight
// calibration; applied by the weapon controller to every live shot. Main thread only.
#include "engine/core/Math.h"

namespace velkaro {

class SightCalibration {
public:
    static bool Active() { return active_; }
    static vk::Quat Correction() { return correction_; }
    // Normalises the rotation; a zero rotation becomes the identity. Either way the correction is active.
    static void SetCorrection(vk::Quat rotation);
    static void Clear();
    // The direction rotated by the correction when active, otherwise unchanged (its length is kept).
    static vk::Vec3 Apply(vk::Vec3 direction);

private:
    static inline bool active_ = false;
    static inline vk::Quat correction_{1, 0, 0, 0};
};

} // namespace velkaro
