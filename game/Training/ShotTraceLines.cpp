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
    if (points.size() < 2)
        return;
    vk::SceneObject* object = scene.CreateObject(name, &parent->transform());
    auto* line = object->AddComponent<vk::LineRenderer>();
    std::vector<vk::Vec3> world;
    world.reserve(points.size());
    for (vk::Vec2 p : points)
        world.push_back(ShotTimer::FacePointToWorld(face, p, LiftMeters));
    line->SetPositions(std::move(world));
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
    if (shot.breakIndex < 0 || shot.breakIndex >= static_cast<int>(shot.trace.size()))
        return parts;
    const vk::Vec2 shift = shot.hasHitPoint ? shot.hitPoint - shot.trace[static_cast<std::size_t>(shot.breakIndex)].p
                                            : vk::Vec2(0, 0);
    for (int i = 0; i < static_cast<int>(shot.trace.size()); ++i) {
        const TracePoint& s = shot.trace[static_cast<std::size_t>(i)];
        const vk::Vec2 p = s.p + shift;
        if (i > shot.breakIndex) {
            const vk::Vec2 from = shot.trace[static_cast<std::size_t>(shot.breakIndex)].p + shift;
            if (parts.after.empty())
                parts.after.push_back(from);
            else if (glm::length(parts.after.back() - from) >= FollowThroughMeters)
                continue;
            // The recoil's first movement tells the follow-through; its flight off the face does not.
            const vk::Vec2 d = p - from;
            const float length = glm::length(d);
            parts.after.push_back(length > FollowThroughMeters ? from + d * (FollowThroughMeters / length) : p);
        } else if (s.t >= -LateWindowSeconds - 1e-4f) {
            if (parts.late.empty() && !parts.early.empty())
                parts.late.push_back(parts.early.back());
            parts.late.push_back(p);
        } else {
            parts.early.push_back(p);
        }
    }
    return parts;
}

vk::SceneObject* Build(vk::SceneObject* face, const std::vector<ShotRecord>& shots)
{
    if (!face)
        return nullptr;
    vk::Scene& scene = face->scene();
    if (vk::Transform* old = face->transform().Find("ShotTraces"))
        scene.DestroyImmediate(&old->gameObject());
    vk::SceneObject* root = scene.CreateObject("ShotTraces", &face->transform());
    for (const ShotRecord& shot : shots) {
        const Parts parts = SplitTrace(shot);
        vk::SceneObject* node = scene.CreateObject("ShotTrace_" + std::to_string(shot.number), &root->transform());
        AddLine(scene, node, "Early", face->transform(), parts.early, EarlyColour);
        AddLine(scene, node, "Late", face->transform(), parts.late, LateColour);
        AddLine(scene, node, "After", face->transform(), parts.after, AfterColour);
    }
    return root;
}

} // namespace velkaro::ShotTraceLines
