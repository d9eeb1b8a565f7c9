#pragma once
// A collision shape on a scene object. While the collider is enabled and its object active it is part
// of its scene's PhysicsWorld: on its own as a static (or transform-driven) shape, or as a part of the
// Rigidbody on its object or nearest ancestor. The shape follows the object's world pose and scale;
// the world picks up moves and edits before each physics step and before each cast.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace vk {

class Rigidbody;
class PhysicsWorld;

enum class ColliderShape { Box, Sphere, Mesh };

class Collider : public Component {
public:
    virtual ColliderShape shape() const = 0;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Offset of the shape in the object's local space (boxes and spheres).
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);

    // The point of this collider nearest to a world point; the point itself when it lies inside
    // (for mesh colliders: the nearest point of the surface).
    virtual Vec3 ClosestPoint(Vec3 worldPoint) const = 0;
    // The Rigidbody this collider moves with, if any.
    Rigidbody* attachedRigidbody() const;

    // Changes whenever the shape's own parameters change, so the world knows to rebuild it.
    std::uint32_t shapeVersion() const { return shapeVersion_; }

    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

protected:
    void ShapeChanged();

private:
    bool isTrigger_ = false;
    Vec3 center_{0, 0, 0};
    std::uint32_t shapeVersion_ = 0;
};

} // namespace vk
