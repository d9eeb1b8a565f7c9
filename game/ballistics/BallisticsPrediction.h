#pragma once
// A whole trajectory computed at once: its outcome and every state stepped through, in order
// (the state at which it hit is not among them).
#include "ballistics/BallisticsHitData.h"
#include "ballistics/Kinematics.h"

#include <vector>

namespace velkaro {

struct BallisticsPrediction {
    BallisticsHitData HitData;
    std::vector<Kinematics> States;
};

} // namespace velkaro
