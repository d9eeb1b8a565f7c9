#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace vk {

void RectTransform::SetOffsetMin(Vec2 value)
{
    const Vec2 offset = value - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (Vec2(1, 1) - pivot);
}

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
    return parent->gameObject().GetComponent<RectTransform>();
}

Rect RectTransform::rect() const
{
    Vec2 size = sizeDelta;
    if (const RectTransform* parent = parentRect()) {
        const Rect p = parent->rect();
        size += Vec2(p.width, p.height) * (anchorMax - anchorMin);
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::localPivotPosition() const
{
    const RectTransform* parent = parentRect();
    if (!parent)
        return anchoredPosition;
    const Rect p = parent->rect();
    const Vec2 origin(p.x, p.y), size(p.width, p.height);
    const Vec2 lo = origin + size * anchorMin, hi = origin + size * anchorMax;
    return lo + (hi - lo) * pivot + anchoredPosition;
}

Mat4 RectTransform::localToWorld() const
{
    const Transform& t = transform();
    const Vec3 scale = t.localScale();
    if (const RectTransform* parent = parentRect()) {
        const Vec2 p = localPivotPosition();
        Mat4 m = glm::translate(Mat4(1.0f), Vec3(p, 0));
        m = m * glm::mat4_cast(t.localRotation());
        m = glm::scale(m, Vec3(scale.x, scale.y, 1));
        return parent->localToWorld() * m;
    }
    Mat4 m = glm::translate(Mat4(1.0f), Vec3(rootOrigin_, 0));
    return glm::scale(m, Vec3(rootScale_ * scale.x, rootScale_ * scale.y, 1));
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const
{
    const Rect r = rect();
    const Mat4 m = localToWorld();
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
    const Mat4 m = localToWorld();
    const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    if (std::abs(det) < 1e-12f)
        return false;
    const Vec4 p = glm::inverse(m) * Vec4(screenPoint, 0, 1);
    local = {p.x, p.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const
{
    Vec2 local;
    if (!ScreenPointToLocalPoint(screenPoint, local))
        return false;
    const Rect r = rect();
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

void RectTransform::SetRootPlacement(Vec2 worldOrigin, float scale)
{
    rootOrigin_ = worldOrigin;
    rootScale_ = scale;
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
