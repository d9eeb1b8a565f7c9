#pragma once
// One sample of an aim trace: where the muzzle line met the target face, in metres right and up from
// the face's centre as the shooter sees it, at a time relative to the shot's break (negative before).
#include "engine/core/Math.h"

namespace velkaro {

struct TracePoint {
    float t = 0;       // seconds from the break
    vk::Vec2 p{0, 0};  // metres on the face
    bool operator==(const TracePoint&) const = default;
};

} // namespace velkaro
