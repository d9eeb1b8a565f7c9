#pragma once
// Scene-wide drawing settings kept by the render system.
#include "engine/core/Math.h"

namespace vk {

struct RenderSettings {
    Color ambientLight{0.32f, 0.33f, 0.36f, 1}; // added to every lit surface
    Color skyColor{0.56f, 0.68f, 0.84f, 1};     // what Skybox-clearing cameras clear to
    int maxLightsPerObject = 8;                  // nearest-first beyond directional lights
};

} // namespace vk
