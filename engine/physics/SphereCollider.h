#pragma once
// A sphere of `radius` around `center`; the radius scales with the largest axis of the object's scale.
#include "engine/physics/Collider.h"

namespace vk {

class SphereCollider final : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    float radius() const { return radius_; }
    void SetRadius(float radius);
    // World centre and radius as the physics world uses them.
    Vec3 WorldCenter() const;
    float WorldRadius() const;
    Vec3 ClosestPoint(Vec3 worldPoint) const override;

private:
    float radius_ = 0.5f;
};

} // namespace vk
