// The debug zones of RangeGestureInput: where on screen the gun's parts and hotspots are taken to be.
#include "Input/RangeGestureInput.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <limits>

namespace velkaro {

namespace {

// Works out an axis-aligned box in world space around one collider. The shape tag decides which
// static_cast is valid, so a new shape needs its own case here. Until it has one it ends at the
// final return false, as does a mesh without vertices, and bounds is then left unwritten.
bool TryGetColliderBounds(const vk::Collider& collider, vk::Bounds& bounds)
{
    const vk::Mat4 toWorld = collider.transform().localToWorldMatrix();
    switch (collider.shape()) {
    case vk::ColliderShape::Box: {
        const auto& box = static_cast<const vk::BoxCollider&>(collider);
        // Bounds takes a centre and half sizes, so a box 2 wide enters with an extent of 1.
        bounds = vk::Bounds{box.center(), box.size() * 0.5f}.Transformed(toWorld);
        return true;
    }
    case vk::ColliderShape::Sphere: {
        const auto& sphere = static_cast<const vk::SphereCollider&>(collider);
        // Centre and radius are already in world space here, so applying toWorld would move and
        // scale the sphere twice.
        bounds = vk::Bounds{sphere.WorldCenter(), vk::Vec3(sphere.WorldRadius())};
        return true;
    }
    case vk::ColliderShape::Mesh: {
        const auto& mesh = static_cast<const vk::MeshCollider&>(collider);
        if (mesh.vertices().empty())
            return false;
        // Starting at the first vertex with no extent keeps the local origin out of the box when
        // the mesh lies away from it.
        vk::Bounds local{mesh.vertices().front(), vk::Vec3(0)};
        for (const vk::Vec3& v : mesh.vertices())
            local.Encapsulate(v);
        bounds = local.Transformed(toWorld);
        return true;
    }
    }
    return false;
}

} // namespace

bool RangeGestureInput::TryGetBounds(const vk::Transform& root, vk::Bounds& bounds)
{
    // Just the first collider found is tried. If it gives no box, the merged boxes of the
    // renderers stand in.
    if (const vk::Collider* collider = root.gameObject().GetComponentInChildren<vk::Collider>(true))
        if (TryGetColliderBounds(*collider, bounds))
            return true;
    std::vector<vk::Renderer*> renderers;
    root.gameObject().GetComponentsInChildren(renderers);
    if (renderers.empty())
        return false;
    bounds = renderers.front()->bounds();
    for (const vk::Renderer* renderer : renderers)
        bounds.Encapsulate(renderer->bounds());
    return true;
}

bool RangeGestureInput::TryGetScreenRect(const vk::Bounds& bounds, const vk::Camera& camera, vk::Rect& rect)
{
    vk::Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    bool anyInFront = false;
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of corner pick the signs: corner 5, binary 101, gives (1, -1, 1).
        const vk::Vec3 offset((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
        const vk::Vec3 s = camera.WorldToScreenPoint(bounds.center + offset * bounds.extents);
        anyInFront = anyInFront || s.z > 0;
        lo = glm::min(lo, vk::Vec2(s.x, s.y));
        hi = glm::max(hi, vk::Vec2(s.x, s.y));
    }
    // A box with no corner in front of the camera, or one that is 1 or less wide or high on
    // screen, gives no zone.
    if (!anyInFront || hi.x - lo.x <= 1 || hi.y - lo.y <= 1)
        return false;
    rect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

std::vector<GestureOverlayZone> RangeGestureInput::CollectOverlayZones() const
{
    std::vector<GestureOverlayZone> zones;
    vk::Engine* engine = vk::Engine::Current();
    if (!showGestureOverlays || !engine)
        return zones;
    if (operationSwipeBottomOnly) {
        const vk::Rect safe = engine->input().safeArea();
        zones.push_back({{safe.x, safe.y, safe.width, safe.height * std::clamp(operationSwipeZoneHeight, 0.0f, 1.0f)},
                         operationZoneColor});
    }
    const vk::Camera* camera = ResolveCamera();
    // The swipe zone pushed above is still returned here. The zones below need both the turned gun
    // and a camera to project with.
    if (!isGunRotated_ || !camera)
        return zones;

    auto addNode = [&](const vk::SceneObject* node, const vk::Color& color) {
        vk::Bounds bounds;
        vk::Rect rect;
        if (node && TryGetBounds(node->transform(), bounds) && TryGetScreenRect(bounds, *camera, rect))
            zones.push_back({rect, color});
    };
    addNode(slideRoot.Get(), slideZoneColor);
    if (!IsLeftSideVisible())
        return zones;
    addNode(magazineRoot.Get(), magazineZoneColor);

    // The point is written even when the anchor lies behind the camera, so callers may use it only
    // after a true result.
    auto anchorPoint = [&](const vk::SceneObject* anchor, vk::Vec2& point) {
        if (!anchor)
            return false;
        const vk::Vec3 c = camera->WorldToScreenPoint(anchor->transform().position());
        point = {c.x, c.y};
        return c.z >= 0;
    };
    vk::Vec2 c;
    if (anchorPoint(slideReleaseAnchor.Get(), c)) {
        const float w = std::max(1.0f, SlideReleaseHotspotSize().x);
        const float halfHeight = std::max(1.0f, SlideReleaseHotspotSize().y / 2);
        // The trim takes width off the right end while the left edge stays put. A 240 wide hotspot
        // with a trim of 0.4 keeps 144, from 120 left of the anchor to 24 right of it.
        const float kept = std::max(1.0f, w * (1 - SlideReleaseRightTrimFraction()));
        zones.push_back({{c.x - w / 2, c.y - halfHeight, kept, 2 * halfHeight}, slideReleaseZoneColor});
    }
    if (anchorPoint(magazineReleaseAnchor.Get(), c)) {
        const float hx = std::max(1.0f, MagazineReleaseHotspotSize().x / 2);
        const float hy = std::max(1.0f, MagazineReleaseHotspotSize().y / 2);
        zones.push_back({{c.x - hx, c.y - hy, 2 * hx, 2 * hy}, magazineReleaseZoneColor});
    }
    return zones;
}

} // namespace velkaro
