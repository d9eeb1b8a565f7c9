#pragma once
// Points on the timed plinking course: fixed points by steel kind (doubled in the back row) for the
// structured course, and points that grow with distance for the generated fallback targets; the
// course builder calls them when it registers its plates. A hostage hit's penalty goes to the score
// through ApplyScoreAdjustment.
#include <string>

namespace velkaro {
struct TargetDefinition;
}

namespace velkaro::RuntimeBootstrap {

// No-shoot penalty of a hostage plate, by row.
inline constexpr int HostageFrontRowPenalty = -20;
inline constexpr int HostageBackRowPenalty = -40;

// Adds delta to the scene's ScoreSystem as a plain score change (never an X); nothing for 0 or
// without a score system.
void ApplyScoreAdjustment(int delta);

// By the target's id (trimmed, ignoring case); any other id: its flat score, at least 1; 10 without a
// definition.
int GetTimedPlinkingBasePoints(const TargetDefinition* definition);
int GetTimedPlinkingPointsPerHit(const TargetDefinition* definition, bool isBackRow);
// The nearest fallback target is worth its base (flat score, at least 1; 10 without a definition), the
// farthest twice that, linearly between (halves rounded to even).
int GetTimedPlinkingScoreForDistance(const TargetDefinition* definition, float distanceMeters, float minDistanceMeters,
                                     float maxDistanceMeters);
// The display name trimmed ("Target" when blank or absent), with " x2" in the back row.
std::string GetTimedPlinkingSelectionLabel(const TargetDefinition* definition, bool isBackRow);

} // namespace velkaro::RuntimeBootstrap
