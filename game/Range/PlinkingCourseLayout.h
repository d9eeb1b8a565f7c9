#pragma once
// Where the timed plinking course stands. The structured course puts the selected steel units on two
// arcs in front of the shooter (front row at 10 yd, back row at 15 yd for double points); the
// generated fallback course scatters plain plates by a randomised distance plan so that none hides
// another as seen from the firing line. Pure layout: the course builder (PlinkingCourse) turns these
// positions into scene objects. World frame: x right, y up, z downrange; distances are measured from
// the firing plane z = 1.
#include "Content/PlinkingSelection.h"
#include "Range/RangeEnvironmentBuilder.h"

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace velkaro {
struct TargetDefinition;
}

namespace velkaro::RuntimeBootstrap {

inline constexpr float TimedPlinkingFrontRowRadiusMeters = 9.144f; // 10 yd
inline constexpr float TimedPlinkingBackRowRadiusMeters = 13.716f; // 15 yd
inline constexpr float TimedPlinkingFrontRowOuterAngleDegrees = 16;
inline constexpr float TimedPlinkingBackRowOuterAngleDegrees = 8;
inline constexpr float MinCourseDistanceMeters = 4.572f;  // 5 yd
inline constexpr float MaxCourseDistanceMeters = 13.716f; // 15 yd
// The fallback targets stay in front of the bullet trap.
inline constexpr float FallbackCourseMaxDistanceMeters = MaxTargetDistanceMeters;
inline constexpr float FallbackCourseMinDistanceMeters = 8;

// One unit of the structured course, in course order (front row first); its summary index is its
// position in that order.
struct TimedPlinkingCourseSelection {
    std::shared_ptr<TargetDefinition> definition;
    std::string label;
    bool isBackRow = false;
    int pointsPerHit = 1;
    int summaryIndex = -1;
    vk::Vec3 worldPosition{0, 0, 0};
};

// Evenly from -outer to +outer; a single 0 for one; none for count <= 0.
std::vector<float> GetTimedPlinkingArcAngles(int count, float outerAngleDegrees);
// On the floor, `angleDegrees` off the lane's axis, the distance clamped to the course's range.
vk::Vec3 BuildTimedPlinkingArcWorldPosition(float laneCenterX, float distanceMeters, float angleDegrees);
float GetClampedCourseDistanceMeters(float distance);

// The session's current plinking selection laid out on the arcs.
std::vector<TimedPlinkingCourseSelection> BuildTimedPlinkingCourseSelections();
std::vector<TimedPlinkingCourseSelection> BuildTimedPlinkingCourseSelections(
    const std::vector<TimedPlinkingSelectionEntry>& entries);

// Distances of the fallback targets in yards: a fixed mix of near and far for the first six, then
// random ones spread between 20 and 40 yd. Draws from vk::Random::Shared().
std::vector<float> BuildTimedPlinkingDistancePlanYards(int targetCount);
// Whether a plate of `diameter` at `candidate` keeps clear of every existing one, both as seen from
// the shooter's eye (contentState.preferences.playerEyeLevelMeters) and in the room itself.
bool IsTimedPlinkingSpawnPositionValid(vk::Vec3 candidate, const std::vector<ReactiveTargetSpawnPoint>& existingPoints,
                                       float diameter);
// The fallback course within the active level's distance range, nearest first; each target is worth
// more the farther it stands. Draws from vk::Random::Shared().
std::vector<ReactiveTargetSpawnPoint> GenerateTimedPlinkingTargetSpawns(int targetCount, float diameter,
                                                                        const TargetDefinition& definition);

} // namespace velkaro::RuntimeBootstrap
