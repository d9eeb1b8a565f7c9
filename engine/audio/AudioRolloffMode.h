#pragma once
// How a spatial source fades with distance from the listener.
namespace vk {

enum class AudioRolloffMode {
    Logarithmic, // minDistance / distance: full volume inside minDistance, held beyond maxDistance
    Linear,      // full at minDistance falling straight to silence at maxDistance
    None,        // no distance attenuation
};

} // namespace vk
