#pragma once
// One shot of a round as the shot timer saw it: when it broke, what it scored and the aim trace around
// the break with its two figures. Filled by ShotTimer, shown by the result list, stored with the round.
#include "Training/TracePoint.h"

#include <vector>

namespace velkaro {

struct ShotRecord {
    int number = 0;           // 1 for the round's first shot
    float timeSeconds = 0;    // from the round's start signal
    float splitSeconds = 0;   // from the shot before (the first shot's own time)
    bool resolved = false;    // its flight has ended and score/onTarget are known
    bool dryFire = false;     // a dry-fire press: no bullet, no score (resolved at once)
    int score = 0;            // ring or points
    bool isX = false;
    bool onTarget = false;
    bool afterPar = false;    // broke after a drill's par time
    bool hasHitPoint = false;
    vk::Vec2 hitPoint{0, 0};  // the hole, metres on the face (when hasHitPoint)
    float holdMeters = 0;     // diameter of the trace's last 0.5 s before the break
    float breakMoveMeters = 0;  // how far the point moved over the last 0.1 s before the break
    vk::Vec2 breakMoveDirection{0, 0}; // unit (right, up); zero when it did not move
    // Samples from 1.0 s before to 0.2 s after the break, oldest first; the sample at breakIndex is the
    // point the bullet left along (t = 0), the ones after it are the recoil.
    std::vector<TracePoint> trace;
    int breakIndex = -1;

    bool operator==(const ShotRecord&) const = default;
};

} // namespace velkaro
