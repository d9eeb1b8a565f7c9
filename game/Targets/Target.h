#pragma once
// A scored object a bullet can strike: a paper bullseye (ring score, bullet hole, numbered label, hole
// punched through the board named "TargetBacker", group line), a steel plate (flat points, a splash
// clamped onto its face) or an exploding object (a particle burst, then it is taken down). Shot
// resolution calls RegisterHit; the scene construction configures it from a TargetDefinition and
// installs the ring tables (shared by all targets). The marks are children of the target and live
// until ClearHits, the per-target limit or the target's destruction. The holes in the board are
// children of the backer: capped as the face's, they outlast ClearHits.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vk {
class Collider;
class Renderer;
class SceneObject;
} // namespace vk

namespace velkaro {

struct TargetDefinition;
class TargetSystem;

class Target : public vk::Component {
public:
    using HitScoredCallback = std::function<void(Target* target, int score, bool isX)>;

    int points = 10;
    vk::Ref<TargetSystem> targetSystem;
    bool useRingScoring = true;
    bool keepTargetOnHit = true;
    bool showImpactMarks = true;
    bool explodeOnHit = false;
    bool countFlatScoreAsX = false;
    float explosionScale = 0.35f;
    vk::Color explosionColor{1, 0.34f, 0.16f, 1};
    std::vector<vk::Ref<vk::SceneObject>> bulletHoles; // oldest first
    std::vector<vk::Ref<vk::SceneObject>> backerHoles; // oldest first, capped as the holes in the face
    vk::Ref<vk::SceneObject> groupLineObject;
    int reactiveTargetIndex = -1;
    int reactiveTargetHitScore = 0;
    HitScoredCallback hitScoredCallback;

    // Diagnostic lines of hits and marks; on from the start.
    static inline bool DebugHitLogging = true;

    // Copies the definition's scoring and disposal rules (when given) and clears the reactive state;
    // then makes sure the target has a collider.
    void ConfigureRuntime(const TargetDefinition* definition);
    void ConfigureRuntime(const TargetDefinition* definition, int targetIndex, int hitScore, HitScoredCallback hitCallback);
    void ConfigureReactiveTargetState(int targetIndex, int hitScore, HitScoredCallback hitCallback);
    int ReactiveTargetIndex() const { return reactiveTargetIndex; }
    int HitScoreValue() const { return reactiveTargetHitScore; }
    void Configure(TargetSystem* system);

    // Ring tables for every target, innermost first; absent tables mean flat points.
    static void ConfigureScoring(std::optional<std::vector<float>> radiiMeters, std::optional<std::vector<int>> scores);
    static const std::optional<std::vector<float>>& RingRadiiMeters() { return ringRadiiMeters; }
    static const std::optional<std::vector<int>>& RingScores() { return ringScores; }

    void RegisterHit(vk::Vec3 point, vk::Vec3 normal) { RegisterHit(point, normal, nullptr); }
    void RegisterHit(vk::Vec3 point, vk::Vec3 normal, vk::Collider* hitCollider);
    // Score and X of a hit at a world point, by the rules in force (callback, rings, flat points).
    void CalculateScore(vk::Vec3 point, int& score, bool& isX) const;
    // Removes holes, labels and marks of this target (not the backer's holes) and the group line.
    void ClearHits();
    // Adds a box collider around the renderers when the target has no collider at all.
    void EnsureCollider();

    // Whether the name is a hostage plate's or its scoring plate's (ignoring case).
    static bool IsHostageName(std::string_view name);
    static bool IsHostagePlateName(std::string_view name);

    bool WantsUpdate() const override { return false; }

private:
    bool TryRedirectHostageShoulderHit(vk::Vec3 point, vk::Vec3 normal);
    float BulletDiameter() const;
    vk::Vec3 MarkNormal(vk::Vec3 normal) const;
    void SpawnBulletHole(int n, vk::Vec3 point, vk::Vec3 normal);
    void CreateHitLabel(int n, vk::Vec3 point, vk::Vec3 normal, float offset, vk::SceneObject*& label);
    // Moves hole n's number off the other numbers and the holes, with a leader line when it had to go far.
    void KeepHitLabelClear(int n, vk::SceneObject* label, const vk::SceneObject& hole, float holeRadius);
    void TrySpawnBackerHole(vk::Vec3 point, vk::Vec3 normal);
    void SpawnSteelImpactMark(vk::Vec3 point, vk::Vec3 normal, vk::Collider* hitCollider);
    void SpawnExplosion(vk::Vec3 point, vk::Vec3 normal);
    void UpdateGroupLine(const class ScoreSystem& scores);
    void AddMark(vk::SceneObject* mark, int limit) { AddMark(bulletHoles, mark, limit); }
    void AddMark(std::vector<vk::Ref<vk::SceneObject>>& marks, vk::SceneObject* mark, int limit);
    void TakeDown();
    bool Owns(const vk::SceneObject& object) const;

    static inline std::optional<std::vector<float>> ringRadiiMeters;
    static inline std::optional<std::vector<int>> ringScores;
};

// Moves `point` onto the face of a renderer's mesh the normal points out of, inside its edges (and
// inside the circle of a round plate); the normal becomes that face's outward axis. Keeps both when
// the renderer has no mesh.
void ClampImpactPointToRenderer(const vk::Renderer& renderer, vk::Vec3& point, vk::Vec3& normal);

} // namespace velkaro
