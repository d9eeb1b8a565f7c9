#pragma once
// An oriented box: `size` in the object's local units around `center`, scaled by the object's scale.
#include "engine/physics/Collider.h"

namespace vk {

class BoxCollider final : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Box; }
    Vec3 size() const { return size_; }
    void SetSize(Vec3 size);
    Vec3 ClosestPoint(Vec3 worldPoint) const override;

private:
    Vec3 size_{1, 1, 1};
};

} // namespace vk
