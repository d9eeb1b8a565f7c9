#pragma once
// Scene construction of a range session: the indoor range built in code under the session's root - the
// room boxes, the furniture, the lights, the target at the selected distance - and the fallback
// materials. Called by the session start; reads the selection (active level and target, target
// distance) and records where it placed the target in rangeState.layout, the only writer of that group.
// Every solid surface a bullet can strike carries a HitSurface so a stray shot leaves a mark. A null parent builds nothing.
#include "Targets/Target.h"

#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vk {
class SceneObject;
class Texture2D;
} // namespace vk

namespace velkaro {

struct TargetDefinition;

namespace RuntimeBootstrap {

inline constexpr const char* RangeEnvironmentName = "RangeEnvironment";
inline constexpr float FiringPointZ = 1;
// The farthest a target stands from the firing line: 51 yd. The bullet trap's slope reaches out to
// z = 48.07 m at the back of the room; a paper rig at this distance keeps its backer, posts and feet
// a good 0.3 m in front of it, so no distance puts a target inside the trap or behind the back wall.
inline constexpr float MaxTargetDistanceMeters = 46.6344f;
// The underside of the target carrier's rail along the ceiling over the lane; the carrier runs under it.
inline constexpr float CarrierRailBottomY = 2.78f;

// Where a reactive target stands and what one hit on it is worth.
struct ReactiveTargetSpawnPoint {
    vk::Vec3 position{0, 0, 0};
    int points = 10;
};

// A target as the range placed it: its root (the scored target, or a course's root) and its distance from
// the firing line (a course: the mean over its targets; 0 when it has none to measure).
struct PlacedTarget {
    vk::SceneObject* root = nullptr;
    float distanceMeters = 0;
};

// What the timed plinking course plugs into the reactive-target placement: a structured course that
// builds itself (where it stands, when it did), the spawn points of a generic course, and the course's hit handler.
// While none is installed, a plinking level gets the single reactive target of a bullseye level.
struct TimedPlinkingCourseHooks {
    std::function<std::optional<PlacedTarget>(vk::SceneObject* parent, const TargetDefinition& definition)>
        tryBuildStructuredCourse;
    std::function<std::vector<ReactiveTargetSpawnPoint>(int targetCount, float diameter, const TargetDefinition& definition)>
        generateSpawns;
    Target::HitScoredCallback hitHandler;
};
void SetTimedPlinkingCourseHooks(TimedPlinkingCourseHooks hooks);

// The selected distance where the range can place a target: at most MaxTargetDistanceMeters. A farther
// one is clamped and says so in the log; the result is recorded as rangeState.layout.targetDistance, so the
// round records the distance the target really stood at.
float ResolveTargetPlacementDistance();
// Until a target is placed, rangeState.layout says it stands at the selected distance.
void StartTargetPlacement();

// The distance a course of targets at several distances stands at: the mean of how far each position
// lies beyond the firing line (at least 0.5 m each); 0 for none.
float MeanDistanceFromFiringLine(const std::vector<vk::Vec3>& positions);

// The lane the shooter stands in.
inline float GetPlayerLaneCenterX() { return 0; }

// Room, furniture, lights, bullet trap, prep table, target, the overhead lights' baked floor shadows
// and the fallback-material pass.
void BuildEnvironment(vk::SceneObject* parent);
// The resolved gameplay target: the paper rig (on its stand, held by the carrier on the ceiling rail),
// or the reactive path for steel and watermelons.
void BuildSingleTarget(vk::SceneObject* parent);
void BuildPaperTarget(vk::SceneObject* parent, const TargetDefinition* definition);
void BuildReactiveTarget(vk::SceneObject* parent, const TargetDefinition* definition);
// Installs the definition's rings (or the default B6 tables) for every target; none for flat points.
void ConfigureTargetScoring(const TargetDefinition* definition);
bool ShouldUsePlinkingReflectorLighting();
// Renderers under `root` still drawing with the primitives' plain white get a neutral lit grey.
void ApplyFallbackMaterials(vk::SceneObject* root);
// Clears the active target's marks and the backer's holes.
void ClearActiveTargetHits();
// Where a round's default sight correction zeroes the sights: the active target's centre, or on a
// plinking course (whose target object is the course's root) a point straight downrange at eye height
// at the course's mean distance.
vk::Vec3 GetSightZeroPoint();

// The generated paper face: 512 x 512, black centre out to the third ring, black ring lines on white.
std::shared_ptr<vk::Texture2D> BuildTargetFaceTexture(const TargetDefinition* definition);

} // namespace RuntimeBootstrap
} // namespace velkaro
