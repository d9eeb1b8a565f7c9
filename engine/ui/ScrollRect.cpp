/*
 * Moves the content by changing its anchoredPosition and then pulls it back so that it covers the
 * viewport or rests at an edge. Dragging, the wheel and coasting all go through ScrollBy(), which
 * ends in Clamp(). Positions are found by mapping the content's world corners into the viewport's
 * own space. Dragging also builds up the velocity that LateUpdate() spends after release.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace vk {

namespace {

// Content corners relative to the viewport's rectangle, in the viewport's units.
struct Span {
    Vec2 lo, hi;
};

// Takes the box around all four corners, so rotated content is measured by its full extent in the
// viewport.
Span ContentInViewport(const RectTransform& content, const RectTransform& viewport)
{
    const auto corners = content.GetWorldCorners();
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec3& c : corners) {
        Vec2 local;
        if (!viewport.ScreenPointToLocalPoint(Vec2(c), local))
            continue;
        lo = glm::min(lo, local);
        hi = glm::max(hi, local);
    }
    return {lo, hi};
}

} // namespace

RectTransform* ScrollRect::ViewportRect() const
{
    if (RectTransform* v = viewport.Get())
        return v;
    return CachedRectTransform(*gameObject(), rect_);
}

// World length of the viewport's left edge divided by its own height, that is, screen pixels per
// canvas unit under an overlay canvas.
float ScrollRect::CanvasScale() const
{
    const RectTransform* v = ViewportRect();
    if (!v)
        return 1;
    const auto c = v->GetWorldCorners();
    const Rect r = v->rect();
    return r.height > 0 ? glm::length(Vec2(c[1] - c[0])) / r.height : 1;
}

void ScrollRect::ScrollBy(Vec2 delta)
{
    RectTransform* c = content.Get();
    if (!c)
        return;
    if (!horizontal)
        delta.x = 0;
    if (!vertical)
        delta.y = 0;
    c->anchoredPosition += delta;
    Clamp();
}

// Handles each axis alone. Example: in a viewport from -100 to 100, content from -50 to 450 leaves
// a gap below, so it moves by -50 and its lower edge meets the viewport's.
void ScrollRect::Clamp()
{
    RectTransform* c = content.Get();
    const RectTransform* v = ViewportRect();
    if (!c || !v)
        return;
    const Span s = ContentInViewport(*c, *v);
    const Rect r = v->rect();
    const Vec2 vlo(r.x, r.y), vhi(r.x + r.width, r.y + r.height);
    Vec2 fix{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        const float size = s.hi[axis] - s.lo[axis], room = vhi[axis] - vlo[axis];
        if (size <= room) {
            // Smaller than the viewport: rests at the top (y) or left (x) edge.
            fix[axis] = axis == 0 ? vlo[axis] - s.lo[axis] : vhi[axis] - s.hi[axis];
        } else if (s.lo[axis] > vlo[axis]) {
            fix[axis] = vlo[axis] - s.lo[axis];
        } else if (s.hi[axis] < vhi[axis]) {
            fix[axis] = vhi[axis] - s.hi[axis];
        }
    }
    if (fix != Vec2(0, 0)) {
        c->anchoredPosition += fix;
        // Stops only the axis that hit an edge, so coasting goes on along the other.
        for (int axis = 0; axis < 2; ++axis)
            if (fix[axis] != 0)
                velocity[axis] = 0;
    }
}

// Content 500 high in a viewport 200 high has 300 of travel; with its lower edge 150 below the
// viewport's, the result is 0.5. Content that fits reports left and top, matching where Clamp()
// rests it.
Vec2 ScrollRect::normalizedPosition() const
{
    const RectTransform* c = content.Get();
    const RectTransform* v = ViewportRect();
    if (!c || !v)
        return {0, 0};
    const Span s = ContentInViewport(*c, *v);
    const Rect r = v->rect();
    Vec2 out{0, 0};
    const float room[2] = {r.width, r.height};
    const float start[2] = {r.x, r.y};
    for (int axis = 0; axis < 2; ++axis) {
        const float travel = (s.hi[axis] - s.lo[axis]) - room[axis];
        out[axis] = travel > 0 ? std::clamp((start[axis] - s.lo[axis]) / travel, 0.0f, 1.0f) : (axis == 1 ? 1.0f : 0.0f);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 value)
{
    RectTransform* c = content.Get();
    const RectTransform* v = ViewportRect();
    if (!c || !v)
        return;
    const Vec2 now = normalizedPosition();
    const Span s = ContentInViewport(*c, *v);
    const Rect r = v->rect();
    const Vec2 travel{std::max(0.0f, (s.hi.x - s.lo.x) - r.width), std::max(0.0f, (s.hi.y - s.lo.y) - r.height)};
    // Subtracted because a higher value shows what lies further up or right, which moves the
    // content down or left: from 0.5 to 1 over 300 of travel is a move of -150.
    c->anchoredPosition -= (glm::clamp(value, Vec2(0), Vec2(1)) - now) * travel;
    Clamp();
}

void ScrollRect::OnBeginDrag(const PointerEventData&)
{
    dragging_ = true;
    // Pressing into a coasting view and dragging catches it instead of adding to the old speed.
    velocity = {0, 0};
}

void ScrollRect::OnDrag(const PointerEventData& e)
{
    // Pointer movement is in screen pixels; at a canvas scale of 2, 30 pixels move the content 15
    // units.
    const Vec2 delta = e.delta / std::max(1e-3f, CanvasScale());
    ScrollBy(delta);
    const float dt = time().unscaledDeltaTime;
    // Averaging with the former value smooths uneven frames: from rest, a steady 500 units per
    // second reads 250, then 375. A zero time step is skipped to avoid the division.
    if (dt > 0)
        velocity = glm::mix(velocity, delta / dt, 0.5f);
}

void ScrollRect::OnScroll(const PointerEventData& e)
{
    Vec2 d = e.scrollDelta;
    // Lets an ordinary wheel drive a view that scrolls only horizontally; a real horizontal wheel
    // movement is kept.
    if (!vertical && horizontal && d.x == 0)
        d = {-d.y, 0};
    // Wheel up shows what lies above: the content moves down.
    ScrollBy(Vec2(d.x, -d.y) * scrollSensitivity);
}

// Clamps even when nothing moves, since the content or the viewport may have changed size.
void ScrollRect::LateUpdate()
{
    const float dt = time().unscaledDeltaTime;
    if (dragging_ || !inertia || dt <= 0 || velocity == Vec2(0, 0)) {
        Clamp();
        return;
    }
    // The power makes the slowdown independent of frame rate: at 0.135, a speed of 1000 is 135
    // after one second, however many frames that took. Below 1 unit per second it stops.
    velocity *= std::pow(decelerationRate, dt);
    if (glm::length(velocity) < 1)
        velocity = {0, 0};
    ScrollBy(velocity * dt);
}

} // namespace vk
