#pragma once
// The current round's per-target summaries (RuntimeBootstrap::rangeState.plinking.plinkingTargetSummaries).
//
// Lifecycle: the round start clears them (ResetPlinkingTargetSummaries); the course builder initialises
// them once its targets stand, giving each target its summary index (its position in course order);
// each hit on a course plate records a hit under that index; the round-complete panel
// and the history read them in display order at round end. The display's grid (UI/PlinkingTargetGrid.h)
// follows every change in its own cells.
#include "Content/PlinkingSelection.h"
#include "Range/PlinkingTargetSummary.h"

#include <string>
#include <vector>

namespace velkaro {
class Target;
}

namespace velkaro::RuntimeBootstrap {

// One summary per course target in course order (front row first, as the course stands them):
// label from GetTimedPlinkingSelectionLabel, points from GetTimedPlinkingPointsPerHit.
void InitializePlinkingTargetSummariesFromSelections(const std::vector<TimedPlinkingSelectionEntry>& courseTargets);
// Generated fallback targets: "Target {n}" with the given points (at least 1) each.
void InitializePlinkingTargetSummariesFromPoints(const std::vector<int>& pointsPerTarget);
void ClearPlinkingTargetSummaries();
void ResetPlinkingTargetSummaries();

// A hit on the course target with this summary index (a plate's ReactiveTargetIndex). Ignored outside
// the timed plinking mode and for indices outside the list (a hostage's -1 among them).
void RecordPlinkingTargetHit(int summaryIndex);
// RecordPlinkingTargetHit as a Target's hit callback (Target::HitScoredCallback): the target's
// ReactiveTargetIndex is its summary index; the score and X flag are the target's business.
void HandlePlinkingTargetHit(Target* target, int score, bool isX);

// Front-row entries in list order, then back-row entries.
std::vector<int> GetPlinkingTargetDisplayOrder();
std::vector<PlinkingTargetSummary> GetPlinkingTargetSummariesInDisplayOrder();

// "Popper 3x25 | Texas Star x2 2x80 | TOTAL: 235"; the total is fallbackTotal (at least 0) when there
// are no summaries. richText colours the total for the round-complete panel.
std::string BuildPlinkingSummaryListText(const std::vector<PlinkingTargetSummary>& summaries, int fallbackTotal,
                                         bool richText);

} // namespace velkaro::RuntimeBootstrap
