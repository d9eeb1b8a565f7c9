/*
 * Turns anchors, pivot, offsets and the object's local rotation and scale into rectangles and
 * world matrices, worked out when read rather than when written. Reads go through Fresh(), which
 * refreshes the parent first, compares the recorded inputs with the current ones and recomputes
 * only on a difference. Each recomputation takes a new number from one shared counter; children
 * and the cached inverse compare it to notice a change. Lookups of the parent, the children and
 * the UI components are cached as well, tied to UiComponent::generation().
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace vk {

namespace {

// One component can pass this test for several types and so land in several lists.
template <typename T> void AddIfA(Component* c, UiComponentList<T>& list)
{
    if (auto* t = dynamic_cast<T*>(c))
        list.items.emplace_back(t);
}

} // namespace

// Moves the lower-left corner and leaves the upper-right one where it is, by splitting the change
// between size and pivot position. With pivot 0.5, sizeDelta 100 and position 0, offsetMin is -50;
// setting -30 gives size 80 and position 10, so offsetMax stays 50.
void RectTransform::SetOffsetMin(Vec2 value)
{
    const Vec2 offset = value - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (Vec2(1, 1) - pivot);
}

// The mirror case: from the same start, setting 70 gives size 120 and position 10, and offsetMin
// stays -50.
void RectTransform::SetOffsetMax(Vec2 value)
{
    const Vec2 offset = value - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

void RectTransform::Stretch()
{
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

// Takes away the part the anchors already supply: in a parent 400 wide with anchors 0.25 and 0.75,
// a size of 300 needs a sizeDelta of 100. Without a parent rectangle sizeDelta is the size itself.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size)
{
    const RectTransform* parent = parentRect();
    const float parentSize = parent ? (axis == 0 ? parent->rect().width : parent->rect().height) : 0;
    sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

RectTransform* RectTransform::parentRect() const
{
    const Transform* parent = transform().parent();
    if (!parent)
        return nullptr;
    // A parent without a rectangle is cached too, so parentHasRect_ tells that answer from a
    // reference that has gone dead. A dead or destroy-pending rectangle falls through to a new
    // lookup even within the same generation.
    if (parent == parentTransform_ && parentGeneration_ == UiComponent::generation()) {
        if (!parentHasRect_)
            return nullptr;
        if (RectTransform* r = parentRect_.Get(); r && !r->IsDestroyPending())
            return r;
    }
    RectTransform* found = parent->gameObject().GetComponent<RectTransform>();
    parentTransform_ = parent;
    parentGeneration_ = UiComponent::generation();
    parentRect_ = found;
    parentHasRect_ = found != nullptr;
    return found;
}

// The comparisons are exact, so the smallest change counts. The parent is covered by its version
// alone, which means the parent must have been refreshed before this is called. A new input to
// Recompute() must be added both here and in RecordInputs(), or changes to it go unnoticed.
bool RectTransform::MatchesInputs(const RectTransform* parent) const
{
    const Geometry& g = geometry_;
    const Transform& t = transform();
    const Vec3 scale = t.localScale();
    return g.valid && g.parent == parent && (!parent || g.parentVersion == parent->geometry_.version) &&
           g.anchorMin == anchorMin && g.anchorMax == anchorMax && g.pivot == pivot &&
           g.anchoredPosition == anchoredPosition && g.sizeDelta == sizeDelta && g.rotation == t.localRotation() &&
           g.scale == Vec2(scale.x, scale.y) && g.rootOrigin == rootOrigin_ && g.rootScale == rootScale_;
}

void RectTransform::RecordInputs(const RectTransform* parent) const
{
    Geometry& g = geometry_;
    const Transform& t = transform();
    const Vec3 scale = t.localScale();
    g.valid = true;
    g.parent = parent;
    g.parentVersion = parent ? parent->geometry_.version : 0;
    g.anchorMin = anchorMin;
    g.anchorMax = anchorMax;
    g.pivot = pivot;
    g.anchoredPosition = anchoredPosition;
    g.sizeDelta = sizeDelta;
    g.rotation = t.localRotation();
    g.scale = {scale.x, scale.y};
    g.rootOrigin = rootOrigin_;
    g.rootScale = rootScale_;
}

// Reads rotation and scale from the recorded inputs, so RecordInputs() has to run first. Example:
// in a 400 by 200 parent with a central pivot, whose rect starts at (-200, -100), a child with
// default anchors and size at anchoredPosition (10, 0) gets rect (-50, -50, 100, 100) and
// localPivot (10, 0).
void RectTransform::Recompute(const RectTransform* parent) const
{
    Geometry& g = geometry_;
    Vec2 size = sizeDelta;
    if (parent) {
        const Rect p = parent->geometry_.rect;
        size += Vec2(p.width, p.height) * (anchorMax - anchorMin);
    }
    g.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    if (parent) {
        const Rect p = parent->geometry_.rect;
        const Vec2 origin(p.x, p.y), parentSize(p.width, p.height);
        const Vec2 lo = origin + parentSize * anchorMin, hi = origin + parentSize * anchorMax;
        g.localPivot = lo + (hi - lo) * pivot + anchoredPosition;
        Mat4 m = glm::translate(Mat4(1.0f), Vec3(g.localPivot, 0));
        m = m * glm::mat4_cast(g.rotation);
        m = glm::scale(m, Vec3(g.scale.x, g.scale.y, 1));
        g.localToWorld = parent->geometry_.localToWorld * m;
    } else {
        // For a root the matrix puts the pivot at rootOrigin_; anchoredPosition shows up only in
        // localPivot.
        g.localPivot = anchoredPosition;
        const Mat4 m = glm::translate(Mat4(1.0f), Vec3(rootOrigin_, 0));
        g.localToWorld = glm::scale(m, Vec3(rootScale_ * g.scale.x, rootScale_ * g.scale.y, 1));
    }
    // Numbers come from a counter shared by all elements and start at 1, so two different parents
    // cannot show the same version, and 0 can mean "not computed yet".
    g.version = ++lastVersion_;
}

// Walks up to the root and settles the ancestors on the way back, because Recompute() reads the
// parent's stored geometry directly. Inside a ReadOnlyPass the first call marks the element, and
// later calls return at once without looking at any input.
const RectTransform::Geometry& RectTransform::Fresh() const
{
    if (pass_ != 0 && checkedInPass_ == pass_)
        return geometry_;
    const RectTransform* parent = parentRect();
    if (parent)
        parent->Fresh();
    if (!MatchesInputs(parent)) {
        RecordInputs(parent);
        Recompute(parent);
    }
    checkedInPass_ = pass_;
    return geometry_;
}

// Pass numbers are not reused, so marks left by an earlier pass do not match. Passes may nest: the
// inner one restores the outer number when it ends, and elements it marked are checked again by
// the outer pass.
RectTransform::ReadOnlyPass::ReadOnlyPass() : previous_(pass_) { pass_ = ++lastPass_; }

RectTransform::ReadOnlyPass::~ReadOnlyPass() { pass_ = previous_; }

std::array<Vec3, 4> RectTransform::GetWorldCorners() const
{
    const Geometry& g = Fresh();
    const Rect r = g.rect;
    const Mat4& m = g.localToWorld;
    auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0, 1)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

Rect RectTransform::worldBounds() const
{
    const auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec3& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& local) const
{
    const Geometry& g = Fresh();
    // The inverse is kept per geometry version, so testing many points against an unchanged
    // element inverts once.
    if (inverseVersion_ != g.version) {
        const Mat4& m = g.localToWorld;
        // Only the x/y part decides: an element scaled to zero on one axis has determinant 0 and
        // no inverse. In that case `local` is left as it was.
        const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
        inverseOk_ = std::abs(det) >= 1e-12f;
        if (inverseOk_)
            worldToLocal_ = glm::inverse(m);
        inverseVersion_ = g.version;
    }
    if (!inverseOk_)
        return false;
    const Vec4 p = worldToLocal_ * Vec4(screenPoint, 0, 1);
    local = {p.x, p.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const
{
    Vec2 local;
    if (!ScreenPointToLocalPoint(screenPoint, local))
        return false;
    // geometry_ can be read directly because the call above has just refreshed it. All four edges
    // count as inside.
    const Rect r = geometry_.rect;
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

void RectTransform::SetRootPlacement(Vec2 worldOrigin, float scale)
{
    rootOrigin_ = worldOrigin;
    rootScale_ = scale;
}

// The lists are refilled in place when the generation has moved on, so a reference held by a
// caller sees the new contents.
const UiComponentSet& RectTransform::ui() const
{
    if (uiGeneration_ == UiComponent::generation())
        return ui_;
    uiGeneration_ = UiComponent::generation();
    UiComponentSet& s = ui_;
    s.graphics.items.clear();
    s.groups.items.clear();
    s.masks.items.clear();
    s.layoutElements.items.clear();
    s.layoutGroups.items.clear();
    s.fitters.items.clear();
    s.texts.items.clear();
    s.outlines.items.clear();
    s.canvases.items.clear();
    s.raycasters.items.clear();
    for (const auto& owned : gameObject()->components()) {
        Component* c = owned.get();
        if (c->IsDestroyPending())
            continue;
        // Tested before the UiComponent filter, so a Canvas is listed whether or not it is a
        // UiComponent. The filter spares other components the remaining casts.
        AddIfA(c, s.canvases);
        if (!dynamic_cast<UiComponent*>(c))
            continue;
        AddIfA(c, s.graphics);
        AddIfA(c, s.groups);
        AddIfA(c, s.masks);
        AddIfA(c, s.layoutElements);
        AddIfA(c, s.layoutGroups);
        AddIfA(c, s.fitters);
        AddIfA(c, s.texts);
        AddIfA(c, s.outlines);
        AddIfA(c, s.raycasters);
    }
    return ui_;
}

// Reuses the list only if the generation and the sequence of child transforms both match, so
// reordering siblings rebuilds it as well.
const std::vector<RectTransform::Child>& RectTransform::childElements() const
{
    const std::vector<Transform*>& kids = transform().children();
    bool current = childGeneration_ == UiComponent::generation() && kids.size() == childTransforms_.size() &&
                   std::equal(kids.begin(), kids.end(), childTransforms_.begin());
    // The raw pointer is dereferenced only after its Ref has confirmed that the rectangle still
    // exists.
    for (size_t i = 0; current && i < children_.size(); ++i)
        if (const RectTransform* r = children_[i].rect)
            current = childRefs_[i].Get() == r && !r->IsDestroyPending();
    if (current)
        return children_;
    childGeneration_ = UiComponent::generation();
    childTransforms_.assign(kids.begin(), kids.end());
    children_.clear();
    childRefs_.clear();
    for (Transform* k : kids) {
        RectTransform* r = k->gameObject().GetComponent<RectTransform>();
        children_.push_back({&k->gameObject(), r});
        childRefs_.emplace_back(r);
    }
    return children_;
}

// Only a found rectangle is remembered: for an object without one, each call searches again and so
// finds one added later.
RectTransform* CachedRectTransform(const SceneObject& object, Ref<RectTransform>& cache)
{
    if (RectTransform* r = cache.Get(); r && !r->IsDestroyPending())
        return r;
    RectTransform* found = object.GetComponent<RectTransform>();
    cache = found;
    return found;
}

RectTransform* EnsureRectTransform(SceneObject* object)
{
    if (!object)
        return nullptr;
    if (auto* existing = object->GetComponent<RectTransform>())
        return existing;
    return object->AddComponent<RectTransform>();
}

} // namespace vk
