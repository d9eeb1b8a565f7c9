/*
 * Each update ages the pulse and works the light's intensity out afresh from that age.
 */
#include "engine/render/LightPulse.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"

#include <algorithm>

namespace vk {

void LightPulse::Fire()
{
    age_ = 0;
    Apply();
}

void LightPulse::Start() { Fire(); }

void LightPulse::Update()
{
    age_ += time().deltaTime;
    Apply();
}

void LightPulse::Apply()
{
    Light* light = gameObject()->GetComponent<Light>();
    if (!light)
        return;
    // A duration of 0.03 at age 0.01 leaves two thirds; zero or less gives darkness without
    // dividing by zero.
    const float left = duration > 0 ? 1.0f - std::clamp(age_ / duration, 0.0f, 1.0f) : 0.0f;
    light->intensity = peakIntensity * left;
    light->SetEnabled(left > 0);
}

} // namespace vk
