#pragma once
// The timed plinking course in the range: each selected steel unit built from the shared model
// collection "PlinkingTargets/ShootingTargetCollection" at its place on the arcs (PlinkingCourseLayout),
// every hittable plate registered as a Target with its points, its ReactiveSteelTargetMotion and a hit
// callback that feeds the plinking summaries; spinning racks and Texas stars keep turning on a
// ReactiveSteelSpinner. Without the collection (or when it yields no plate) the range's reactive-target
// placement falls back to generated plates laid out by GenerateTimedPlinkingTargetSpawns.
//
// Wiring: InstallTimedPlinkingCourse() hands these builders to the range construction through
// SetTimedPlinkingCourseHooks; the start-up calls it once (RuntimeBootstrap::BuildRuntimeScene), and
// tests that build a range without the start-up call it themselves. Everything built here lives under
// the range's root and goes with the session.
#include "Range/PlinkingCourseLayout.h"
#include "Range/RangeEnvironmentBuilder.h"
#include "Targets/ReactiveSteelMotionType.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {
class ModelTemplate;
class SceneObject;
} // namespace vk

namespace velkaro {
class ReactiveSteelTargetMotion;
class Target;
struct TargetDefinition;
} // namespace velkaro

namespace velkaro::RuntimeBootstrap {

inline constexpr const char* PlinkingCollectionResourcePath = "PlinkingTargets/ShootingTargetCollection";

// One registered plate of the structured course.
struct ReactiveCourseTargetHandle {
    vk::Ref<Target> target;
    std::shared_ptr<TargetDefinition> definition;
    int points = 0;
    int summaryIndex = -1;
    vk::Ref<ReactiveSteelTargetMotion> motion;
    int scoreAdjustment = 0;
};

// How a registered plate reacts to a hit.
struct CourseTargetMotionSettings {
    ReactiveSteelMotionType motionType = ReactiveSteelMotionType::None;
    bool oneShot = false;
    bool disableColliderAfterHit = false;
    float motionDuration = 0;
    float fallAngle = 0;
    float swingAngle = 0;
    float returnDelay = 0;
    float returnDuration = 0.01f;
    float hitAudioVolume = 1;
    bool playHitAudio = true;
    bool returnAfterHit = false;
    bool disableColliderDuringMotion = false;
    bool rotateParentForMotion = false;
    bool forceWorldUpSwingAxis = false;
    bool forceBoxCollider = false;
};

// Sets the course builders on the range construction (idempotent).
void InstallTimedPlinkingCourse();

// The structured course under `parent` from the session's plinking selection: its root and mean distance;
// nothing (and nothing left behind) when the collection is missing or no plate could be registered.
std::optional<PlacedTarget> BuildStructuredPlinkingCourse(vk::SceneObject* parent, const TargetDefinition& targetDefinition);
// The fallback course's spawn points; also starts the summaries for them.
std::vector<ReactiveTargetSpawnPoint> GenerateTimedPlinkingCourseSpawns(int targetCount, float diameter,
                                                                         const TargetDefinition& definition);

// The collection instantiated under `group` as `unitName` at `worldPosition`, pruned to the parts named
// in `namesToKeep` (and their ancestors), turned to face the shooter and stood on the floor with its
// anchors (parts named by `placementHints`) over the position. None when the collection is absent.
vk::SceneObject* BuildPlinkingModelUnit(const vk::ModelTemplate& collection, vk::SceneObject* group,
                                        const std::string& unitName, vk::Vec3 worldPosition,
                                        const std::vector<std::string>& namesToKeep,
                                        const std::vector<std::string>& placementHints);
// Finds `childName` in the unit, gives it a collider and a Target and, when it reacts, a motion on it
// (or on its hinge parent), and appends its handle. A missing part is logged and skipped.
void RegisterCourseTarget(vk::SceneObject* root, const std::string& childName,
                          const std::shared_ptr<TargetDefinition>& targetDefinition, int points, int summaryIndex,
                          const CourseTargetMotionSettings& motion, std::vector<ReactiveCourseTargetHandle>& courseTargets,
                          int scoreAdjustment = 0);

} // namespace velkaro::RuntimeBootstrap
