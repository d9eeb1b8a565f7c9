/*
 * Converts between local and world placement and edits the parent links. World setters work back
 * through the parent to local values, which are the source RefreshWorld rebuilds the cached world
 * placement from, asking the parents for theirs first. A transform without a parent is listed by
 * the Scene instead of in a children_ list, so re-parenting and sibling order hand that case to
 * it.
 */
#include "engine/core/Transform.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace vk {

void Transform::MarkWorldStale()
{
    if (worldStale_)
        return;
    worldStale_ = true;
    for (Transform* child : children_)
        child->MarkWorldStale();
}

void Transform::RefreshWorld() const
{
    // T * R * S without the general matrix products.
    Mat4 local(glm::mat3_cast(localRotation_));
    // Scaling the rotation's columns gives R * S; the fourth column then takes the translation.
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vec4(localPosition_, 1.0f);
    if (parent_) {
        const WorldPlacement& above = parent_->World();
        world_.matrix = above.matrix * local;
        world_.rotation = above.rotation * localRotation_;
        // Multiplied per axis, so it is only approximate under a turned child: a parent scale of
        // (2, 1, 1) is reported unchanged for a child turned 90 degrees about z, though the
        // child's y axis is the stretched one.
        world_.scale = above.scale * localScale_;
    } else {
        world_.matrix = local;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    worldStale_ = false;
}

void Transform::SetPosition(Vec3 worldPosition)
{
    // A parent at (10, 0, 0) with scale 2 turns world (14, 0, 0) into local (2, 0, 0).
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetRotation(Quat worldRotation)
{
    const Quat q = math::Normalized(worldRotation);
    localRotation_ = parent_ ? math::Normalized(glm::inverse(parent_->rotation()) * q) : q;
    MarkWorldStale();
}

void Transform::SetPositionAndRotation(Vec3 worldPosition, Quat worldRotation)
{
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// An axis with zero scale yields 0 instead of infinity or NaN: (6, 4, 5) by (2, 0, 1) gives (3, 0,
// 5).
static Vec3 SafeDivide(Vec3 v, Vec3 s)
{
    return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f};
}

// Recurses to the root, then undoes translation, rotation and scale one level at a time on the way
// back, without using the world cache.
Vec3 Transform::InverseTransformPoint(Vec3 world) const
{
    const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    return SafeDivide(glm::inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vec3 Transform::TransformVector(Vec3 local) const { return glm::mat3(World().matrix) * local; }

Vec3 Transform::InverseTransformVector(Vec3 world) const
{
    const Vec3 inParent = parent_ ? parent_->InverseTransformVector(world) : world;
    return SafeDivide(glm::inverse(localRotation_) * inParent, localScale_);
}

void Transform::Translate(Vec3 delta, bool worldSpace)
{
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vec3 eulerDeg, bool worldSpace)
{
    const Quat r = math::Euler(eulerDeg);
    // Multiplying on the left turns about the world's axes, on the right about the object's own.
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp)
{
    const Vec3 dir = worldTarget - position();
    if (glm::length(dir) > 1e-9f)
        SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    if (newParent == parent_)
        return;
    // The walk starts at newParent itself, so passing this transform is refused as well.
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this)
            return;
    // Everything that depends on the old parent must be read before the links change.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    const bool wasActive = owner_.activeInHierarchy();

    if (parent_)
        std::erase(parent_->children_, this);
    else
        owner_.scene().RemoveRoot(owner_);
    parent_ = newParent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        owner_.scene().AddRoot(owner_);
    MarkWorldStale();

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1);
        // World scale 6 under a parent of scale 2 becomes local scale 3.
        SetLocalScale(SafeDivide(worldScale, parentScale));
    }
    // Runs after links and placement are settled, and only if the move changed the effective
    // active state.
    if (wasActive != owner_.activeInHierarchy())
        owner_.scene().PropagateActive(owner_);
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= static_cast<int>(children_.size()))
        return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const
{
    if (!parent_)
        return owner_.scene().RootSiblingIndex(owner_);
    const auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (!parent_) {
        owner_.scene().SetRootSiblingIndex(owner_, index);
        return;
    }
    auto& list = parent_->children_;
    // Removed first, so the index counts the remaining siblings: moving A to 1 in A, B, C gives B,
    // A, C. A too large index is clamped to the end.
    std::erase(list, this);
    const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // Takes the first child of that name and never backtracks: with two children "A", "A/B"
        // searches only the first one.
        for (Transform* child : current->children_)
            if (child->owner_.name() == part && !child->owner_.IsDestroyPending()) {
                next = child;
                break;
            }
        current = next;
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    // An empty path leaves current at this transform, which counts as not found.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor)
            return true;
    return false;
}

Transform& Transform::root()
{
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

} // namespace vk
