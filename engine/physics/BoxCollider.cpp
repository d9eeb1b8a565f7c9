#include "engine/physics/BoxCollider.h"

#include "engine/core/SceneObject.h"

#include <cmath>

namespace vk {

void BoxCollider::SetSize(Vec3 size)
{
    size_ = size;
    ShapeChanged();
}

Vec3 BoxCollider::ClosestPoint(Vec3 worldPoint) const
{
    // In the box's own frame (rotation only, scale applied to the extents) the answer is a clamp.
    const Transform& t = gameObject()->transform();
    const Vec3 s = t.lossyScale();
    const Vec3 half = 0.5f * glm::abs(size_ * s);
    const Quat r = t.rotation();
    const Vec3 c = t.TransformPoint(center());
    const Vec3 local = glm::inverse(r) * (worldPoint - c);
    return c + r * glm::clamp(local, -half, half);
}

} // namespace vk
