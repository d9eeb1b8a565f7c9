#pragma once
// What a cast reports about one collider it struck. The collider reference reads as absent once the
// collider is destroyed, so a hit may safely be kept past the frame it was found in.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace vk {

class Collider;

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};  // surface normal at the point, facing the cast's start
    float distance = 0;    // from the cast's start along its direction
    int triangleIndex = -1; // struck triangle of a mesh collider, -1 for other shapes
    Ref<Collider> collider;
};

} // namespace vk
