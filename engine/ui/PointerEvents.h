#pragma once
// Pointer events of the user interface. A component that wants pointer events derives from
// PointerHandler as well as from Component and says which events it takes (pointerEvents()); the
// event system sends each event to the first object, from the one under the pointer up through its
// parents, with a handler that takes it. PointerEventTrigger offers the same events as vk::Events for
// code that builds interfaces without writing a class.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace vk {

class SceneObject;

enum PointerEventType : std::uint32_t {
    PointerEnter = 1u << 0,
    PointerExit = 1u << 1,
    PointerDown = 1u << 2,
    PointerUp = 1u << 3,
    PointerClick = 1u << 4,
    BeginDrag = 1u << 5,
    Drag = 1u << 6,
    EndDrag = 1u << 7,
    Scroll = 1u << 8,
};

struct PointerEventData {
    // Touch finger id, or MousePointerId for the mouse.
    static constexpr int MousePointerId = -1;
    int pointerId = MousePointerId;
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
    Vec2 pressPosition{0, 0};
    Vec2 scrollDelta{0, 0};
    bool dragging = false;
    SceneObject* hovered = nullptr; // the object under the pointer
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual std::uint32_t pointerEvents() const = 0;
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&) {}
};

class PointerEventTrigger : public Component, public PointerHandler {
public:
    using PointerEvent = Event<const PointerEventData&>;
    PointerEvent onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick, onBeginDrag, onDrag,
        onEndDrag;

    // Only the events someone listens to, so an unused trigger does not take drags from a parent.
    std::uint32_t pointerEvents() const override;
    void OnPointerEnter(const PointerEventData& e) override { onPointerEnter.Invoke(e); }
    void OnPointerExit(const PointerEventData& e) override { onPointerExit.Invoke(e); }
    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { onPointerClick.Invoke(e); }
    void OnBeginDrag(const PointerEventData& e) override { onBeginDrag.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }
    void OnEndDrag(const PointerEventData& e) override { onEndDrag.Invoke(e); }
    bool WantsUpdate() const override { return false; }
};

} // namespace vk
