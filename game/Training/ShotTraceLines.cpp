/*
 * Rebuilds the drawing of the shots' aim paths on the target face. SplitTrace works purely on face
 * coordinates, cutting one trace into approach, last moments and recoil; Build then turns each
 * part into a line object under a fresh root node. The lines share one material, which ignores
 * depth and relies on its place in the render queue.
 */
#include "Training/ShotTraceLines.h"

#include "Training/ShotTimer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

#include <memory>

namespace velkaro::ShotTraceLines {
namespace {

// Thin enough to leave the rings readable in the magnified view, lifted off the paper like the holes.
constexpr float LineWidthMeters = 0.0016f;
constexpr float LiftMeters = 0.0011f;

// Created on first use and kept for the rest of the run, so rebuilding the traces makes no new
// materials.
const std::shared_ptr<vk::Material>& TraceMaterial()
{
    static const std::shared_ptr<vk::Material> m = [] {
        auto material = std::make_shared<vk::Material>(vk::ShaderKind::Unlit, "ShotTrace");
        material->renderQueue = 3990; // after the holes, before the hole numbers (3999)
        material->zTest = false;
        material->zWrite = false;
        material->cullMode = vk::CullMode::Off;
        return material;
    }();
    return m;
}

void AddLine(vk::Scene& scene, vk::SceneObject* parent, const char* name, const vk::Transform& face,
             const std::vector<vk::Vec2>& points, vk::Color colour)
{
    // A single point has no length to draw, so a part that short gets no object at all.
    if (points.size() < 2)
        return;
    vk::SceneObject* object = scene.CreateObject(name, &parent->transform());
    auto* line = object->AddComponent<vk::LineRenderer>();
    std::vector<vk::Vec3> world;
    world.reserve(points.size());
    for (vk::Vec2 p : points)
        world.push_back(ShotTimer::FacePointToWorld(face, p, LiftMeters));
    line->SetPositions(std::move(world));
    // The points were already converted to world space, so the parent's transform must not be
    // applied to them again.
    line->useWorldSpace = true;
    line->startWidth = line->endWidth = LineWidthMeters;
    line->startColor = line->endColor = colour;
    line->numCapVertices = 2;
    line->SetSharedMaterial(TraceMaterial());
}

} // namespace

Parts SplitTrace(const ShotRecord& shot)
{
    Parts parts;
    // Returns three empty parts for a record without a usable break point, which AddLine then
    // skips.
    if (shot.breakIndex < 0 || shot.breakIndex >= static_cast<int>(shot.trace.size()))
        return parts;
    const vk::Vec2 breakPoint = shot.trace[static_cast<std::size_t>(shot.breakIndex)].p;
    // The whole path moves by the gap between aim and hole. A break at (0.010, 0.020) with a hole
    // at (0.013, 0.018) shifts each point by (0.003, -0.002), keeping the path's shape.
    const vk::Vec2 shift = shot.hasHitPoint ? shot.hitPoint - breakPoint : vk::Vec2(0, 0);
    // The approach is drawn back from the break for as long as it stays near it: a gun swung in from
    // far away (or the last shot's recoil) would otherwise cross the whole face.
    int first = shot.breakIndex;
    // Stops at the first sample outside the radius, so an earlier pass near the break point is not
    // picked up again.
    while (first > 0 && glm::length(shot.trace[static_cast<std::size_t>(first - 1)].p - breakPoint) <= ApproachMeters)
        --first;
    for (int i = first; i <= shot.breakIndex; ++i) {
        const TracePoint& s = shot.trace[static_cast<std::size_t>(i)];
        const vk::Vec2 p = s.p + shift;
        if (s.t >= -LateWindowSeconds - 1e-4f) {
            // The last early point is repeated as the first late one to close the gap. Samples at
            // -0.35, -0.25, -0.15 and 0 s give early -0.35 and -0.25, and late -0.25, -0.15 and 0.
            if (parts.late.empty() && !parts.early.empty())
                parts.late.push_back(parts.early.back());
            parts.late.push_back(p);
        } else {
            parts.early.push_back(p);
        }
    }
    // The recoil's first movement tells the follow-through; its flight off the face does not.
    const vk::Vec2 from = breakPoint + shift;
    for (std::size_t i = static_cast<std::size_t>(shot.breakIndex) + 1; i < shot.trace.size(); ++i) {
        if (parts.after.empty())
            parts.after.push_back(from);
        const vk::Vec2 d = shot.trace[i].p + shift - from;
        const float length = glm::length(d);
        if (length > FollowThroughMeters) {
            // The step that leaves the circle is cut off at its edge: a point 0.09 m away is
            // scaled by 0.06 / 0.09 and ends 0.06 m from the break. Later samples are dropped,
            // even if they come back inside.
            parts.after.push_back(from + d * (FollowThroughMeters / length));
            break;
        }
        parts.after.push_back(from + d);
    }
    return parts;
}

vk::SceneObject* Build(vk::SceneObject* face, const std::vector<ShotRecord>& shots)
{
    if (!face)
        return nullptr;
    vk::Scene& scene = face->scene();
    // The old node has to be gone before the new one takes its name, or a later Find could return
    // the stale lines.
    if (vk::Transform* old = face->transform().Find("ShotTraces"))
        scene.DestroyImmediate(&old->gameObject());
    vk::SceneObject* root = scene.CreateObject("ShotTraces", &face->transform());
    for (const ShotRecord& shot : shots) {
        const Parts parts = SplitTrace(shot);
        vk::SceneObject* node = scene.CreateObject("ShotTrace_" + std::to_string(shot.number), &root->transform());
        AddLine(scene, node, "Early", face->transform(), parts.early, EarlyColour);
        AddLine(scene, node, "Late", face->transform(), parts.late, LateColour);
        AddLine(scene, node, "After", face->transform(), parts.after, AfterColour);
        // Drawn at the unshifted break point, which matches the path because a dry press has no
        // hit point and so no shift. The two diagonals reach 6 mm from the centre on each axis.
        if (shot.dryFire && shot.breakIndex >= 0 && shot.breakIndex < static_cast<int>(shot.trace.size())) {
            const vk::Vec2 at = shot.trace[static_cast<std::size_t>(shot.breakIndex)].p;
            const float h = BreakMarkMeters / 2;
            AddLine(scene, node, "BreakMarkAcross", face->transform(), {at - vk::Vec2(h, h), at + vk::Vec2(h, h)}, BreakMarkColour);
            AddLine(scene, node, "BreakMarkUp", face->transform(), {at - vk::Vec2(-h, h), at + vk::Vec2(-h, h)}, BreakMarkColour);
        }
    }
    return root;
}

} // namespace velkaro::ShotTraceLines
