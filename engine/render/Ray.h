#pragma once
// A half-line from an origin along a unit direction (what a camera shoots through a screen point).
#include "engine/core/Math.h"

namespace vk {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace vk
