#pragma once
// Scene-wide drawing settings kept by the render system.
#include "engine/core/Math.h"

namespace vk {

struct RenderSettings {
    // Linear light reaching every lit surface from all sides (a little more from above), so that no
    // surface turned from the lights is flat black.
    Color ambientLight{0.12f, 0.125f, 0.14f, 1};
    Color skyColor{0.56f, 0.68f, 0.84f, 1};     // what Skybox-clearing cameras clear to
    int maxLightsPerObject = 8;                  // nearest-first beyond directional lights
};

} // namespace vk
