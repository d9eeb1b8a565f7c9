#pragma once
// What the range keeps for the round it built: where the scored target stands, and a plinking course's
// per-target tallies. Written by the range's construction (RangeEnvironmentBuilder.h; a course plugged
// into it hands back where it placed its targets) and by PlinkingSummaries.h; read above, and by the
// session as RuntimeBootstrap::state.range and .plinking. The session's ResetState clears it.
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace vk {
class SceneObject;
}

namespace velkaro {

struct PlinkingTargetSummary;

struct RangeLayoutState {
    vk::Ref<vk::SceneObject> activeTargetTransform; // the scored target (or course root) of the range
    // Metres from the firing line to where the target stands: the selected distance, clamped to the
    // range's farthest stand, or a course's mean distance. The round is recorded and zeroed at it.
    float targetDistance = 0;
};

// The plinking round's per-target summaries in course order (PlinkingSummaries.h).
struct PlinkingRoundState {
    std::vector<std::shared_ptr<PlinkingTargetSummary>> plinkingTargetSummaries;
    int generation = 0; // counts the lists made (initialised or cleared); hits only count up
};

struct RangeState {
    RangeLayoutState layout;
    PlinkingRoundState plinking;
};

namespace RuntimeBootstrap {

inline RangeState rangeState;

} // namespace RuntimeBootstrap
} // namespace velkaro
