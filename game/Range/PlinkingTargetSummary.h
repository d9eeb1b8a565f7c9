#pragma once
// One course target's running tally on a timed plinking round, in course order. The round's list is
// RuntimeBootstrap::rangeState.plinking.plinkingTargetSummaries (PlinkingSummaries.h owns it); a round's summaries are
// also stored with its history record (PlinkingSummaryText.h).
#include <string>

namespace velkaro {

struct PlinkingTargetSummary {
    std::string label;    // "Target {0}" (1-based) when the target has no name
    int pointsPerHit = 1; // >= 1
    int hitCount = 0;     // >= 0
    bool isDoublePoints = false; // a back-row target
};

} // namespace velkaro
