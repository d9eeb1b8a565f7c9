/*
 * Works out the sphere's world centre and radius from the current transform at each call, so
 * nothing here goes stale when the object moves.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace vk {

void SphereCollider::SetRadius(float radius)
{
    radius_ = radius;
    ShapeChanged();
}

Vec3 SphereCollider::WorldCenter() const { return gameObject()->transform().TransformPoint(center()); }

float SphereCollider::WorldRadius() const
{
    const Vec3 s = glm::abs(gameObject()->transform().lossyScale());
    return std::fabs(radius_) * std::max({s.x, s.y, s.z});
}

Vec3 SphereCollider::ClosestPoint(Vec3 worldPoint) const
{
    const Vec3 c = WorldCenter();
    const float r = WorldRadius();
    const Vec3 d = worldPoint - c;
    const float len = glm::length(d);
    // Also catches a point at the centre, where the division below would be by zero.
    if (len <= r)
        return worldPoint;
    return c + d / len * r;
}

} // namespace vk
