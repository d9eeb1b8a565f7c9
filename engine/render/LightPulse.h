#pragma once
// A flash of light: on the same object as a Light, sets its intensity to `peakIntensity` when started
// and lets it fall linearly to nothing over `duration` seconds of scaled time, then disables the light
// (which then costs nothing to draw). For muzzle flashes and sparks that light their surroundings for
// a frame or two. The owner destroys the object; the pulse never does.
#include "engine/core/Component.h"

namespace vk {

class Light;

class LightPulse : public Component {
public:
    float peakIntensity = 1;
    float duration = 0.03f;

    // Starts (again) from the peak; called by Start, and by the owner to re-fire a pulse.
    void Fire();
    float age() const { return age_; }

    void Start() override;
    void Update() override;
    bool WantsUpdate() const override { return true; }

private:
    void Apply();
    float age_ = 0;
};

} // namespace vk
