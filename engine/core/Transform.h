#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent, and the
// world placement derived from the chain of parents. Owned by its SceneObject; the hierarchy (parent,
// children, sibling order) lives here.
// The world placement is cached: a change to the local values or to the parent marks this transform
// and everything below it stale, and the next read recomputes it from the nearest fresh ancestor. A
// stale transform's descendants are always stale too, so marking stops at the first stale one.
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace vk {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalPosition(Vec3 p)
    {
        localPosition_ = p;
        MarkWorldStale();
    }
    void SetLocalRotation(Quat q)
    {
        localRotation_ = math::Normalized(q);
        MarkWorldStale();
    }
    void SetLocalScale(Vec3 s)
    {
        localScale_ = s;
        MarkWorldStale();
    }
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(math::Euler(deg)); }

    Vec3 position() const { return Vec3(World().matrix[3]); }
    Quat rotation() const { return World().rotation; }
    Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
    Vec3 lossyScale() const { return World().scale; }
    void SetPosition(Vec3 worldPosition);
    void SetRotation(Quat worldRotation);
    void SetEulerAngles(Vec3 deg) { SetRotation(math::Euler(deg)); }
    void SetPositionAndRotation(Vec3 worldPosition, Quat worldRotation);

    Vec3 forward() const { return rotation() * math::Forward; }
    Vec3 right() const { return rotation() * math::Right; }
    Vec3 up() const { return rotation() * math::Up; }

    Mat4 localToWorldMatrix() const { return World().matrix; }
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 local) const { return Vec3(World().matrix * Vec4(local, 1.0f)); }
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }
    Vec3 TransformVector(Vec3 local) const;
    Vec3 InverseTransformVector(Vec3 world) const;

    void Translate(Vec3 delta, bool worldSpace = false);
    void Rotate(Vec3 eulerDeg, bool worldSpace = false);
    void LookAt(Vec3 worldTarget, Vec3 worldUp = math::Up);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Re-parents (nullptr: to the scene root). With worldPositionStays the world placement is kept,
    // otherwise the local values are kept. Refuses to make an object its own ancestor.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Child by name or by path "A/B/C" below this transform (inactive objects included).
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& root();
    const std::vector<Transform*>& children() const { return children_; }

private:
    friend class Scene;
    struct WorldPlacement {
        Mat4 matrix{1.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
    };
    const WorldPlacement& World() const
    {
        if (worldStale_)
            RefreshWorld();
        return world_;
    }
    void RefreshWorld() const;
    void MarkWorldStale();

    SceneObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable WorldPlacement world_;
    mutable bool worldStale_ = true;
};

} // namespace vk
