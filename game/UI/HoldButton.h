#pragma once
// Press-and-hold control: held from pointer down until pointer up, pointer exit or the component being
// disabled. HoldChanged reports each change of the held state with the new value (the magnifier's
// hold-to-view button listens).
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
    void OnPointerDown(const vk::PointerEventData&) override { SetHeld(true); }
    void OnPointerUp(const vk::PointerEventData&) override { SetHeld(false); }
    void OnPointerExit(const vk::PointerEventData&) override { SetHeld(false); }
    void OnDisable() override { SetHeld(false); }
    bool WantsUpdate() const override { return false; }
};

} // namespace velkaro
