#pragma once
// Turns a gyroscope's rates into an attitude quaternion in the device's own right-handed frame (x
// right, y up the screen or the controller, z towards the holder; the reference frame has z up), the
// first accelerometer reading placing it and later steady ones correcting its drift. Used for a
// phone's sensors and a game controller's alike (SdlInputSource, SdlGamepad).
#include "engine/core/Math.h"

namespace vk {

class AttitudeIntegrator {
public:
    // `rate` in radians per second about the device's axes; `proper` the accelerometer's reading in g
    // (at rest it points away from the ground) when `haveProper`. Non-finite rates count as none.
    void Step(Vec3 rate, bool haveProper, Vec3 proper, float dt);
    void Reset() { *this = AttitudeIntegrator(); }

    Quat attitude() const { return attitude_; }
    // Gravity in the device's frame, in g, as the attitude has it.
    Vec3 gravity() const;
    // The last rate taken (zero when it was not finite).
    Vec3 rate() const { return rate_; }

    // How much of the accelerometer's tilt is blended in per reading: small enough that hand shake
    // does not show, large enough to cancel gyroscope drift within seconds.
    static constexpr float TiltCorrectionPerReading = 0.02f;
    // Readings further than this from 1 g are motion, not gravity, and correct nothing.
    static constexpr float GravityTolerance = 0.2f;

private:
    Quat attitude_{1, 0, 0, 0};
    Vec3 rate_{0, 0, 0};
    bool initialised_ = false;
};

} // namespace vk
