#pragma once
// A scroll view: dragging (or the wheel) moves `content` inside `viewport` (its own rectangle when
// unset), horizontally and/or vertically, kept inside the viewport's edges (clamped). After a drag the
// content coasts on with its release speed, slowing by decelerationRate per second (unscaled time).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace vk {

class RectTransform;

class ScrollRect : public Component, public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 30;
    Vec2 velocity{0, 0};

    // 0..1 per axis: 0 at the left / bottom end, 1 at the right / top end.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 value);
    // Moves the content by this many canvas units, then keeps it inside the viewport.
    void ScrollBy(Vec2 delta);

    std::uint32_t pointerEvents() const override { return BeginDrag | Drag | EndDrag | Scroll; }
    void OnBeginDrag(const PointerEventData&) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData&) override { dragging_ = false; }
    void OnScroll(const PointerEventData& e) override;

    void LateUpdate() override;

private:
    RectTransform* ViewportRect() const;
    float CanvasScale() const;
    void Clamp();
    bool dragging_ = false;
    mutable Ref<RectTransform> rect_;
};

} // namespace vk
