#pragma once
// Press-and-hold control: held from pointer down until that pointer's up or exit, or the component
// being disabled. Another pointer leaving does not let go: on a desktop the hovering mouse pointer
// gives way to the touch its button starts, and its exit must not end the touch's hold. HoldChanged
// reports each change of the held state with the new value (the magnifier's hold-to-view button listens).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace velkaro {

class HoldButton : public vk::Component, public vk::PointerHandler {
public:
    bool isHeld = false;
    vk::Event<bool> HoldChanged;

    void SetHeld(bool held);

    std::uint32_t pointerEvents() const override { return vk::PointerDown | vk::PointerUp | vk::PointerExit; }
    void OnPointerDown(const vk::PointerEventData& data) override
    {
        if (!isHeld)
            holdingPointer_ = data.pointerId;
        SetHeld(true);
    }
    void OnPointerUp(const vk::PointerEventData& data) override { Release(data.pointerId); }
    void OnPointerExit(const vk::PointerEventData& data) override { Release(data.pointerId); }
    void OnDisable() override { SetHeld(false); }
    bool WantsUpdate() const override { return false; }

private:
    void Release(int pointerId)
    {
        if (pointerId == holdingPointer_)
            SetHeld(false);
    }
    int holdingPointer_ = vk::PointerEventData::MousePointerId;
};

} // namespace velkaro
