#pragma once
// A triangle mesh in the object's local space (three indices per triangle). Casts see only the front
// faces (the side from which the triangle's vertices turn clockwise, as drawn meshes wind them), so a
// cast starting inside a closed mesh does not hit it. Static or transform-driven only: a Rigidbody
// ignores mesh colliders among its parts.
#include "engine/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace vk {

class MeshCollider final : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Mesh; }
    // Indices out of range and a count that is not a multiple of three are dropped (with a warning).
    void SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    Vec3 ClosestPoint(Vec3 worldPoint) const override;

private:
    std::vector<Vec3> vertices_;
    std::vector<std::uint32_t> indices_;
};

} // namespace vk
