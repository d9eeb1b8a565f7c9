#pragma once
// Auto-repeat control (the sight adjustment's arrow pads): a press fires at once, then once per
// interval (1 / repeatRate, 0.2 s when the rate is not positive) for as long as it is held, on the
// unscaled clock so it keeps repeating while the game is paused. Pointer up, pointer exit and disabling
// stop it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace velkaro {

class RepeatButton : public vk::Component, public vk::PointerHandler {
public:
    vk::Event<> Fired;
    float repeatRate = 5;
    bool held = false;
    double nextFireTime = 0;

    float Interval() const { return repeatRate > 0 ? 1.0f / repeatRate : 0.2f; }
    void Fire() { Fired.Invoke(); }

    std::uint32_t pointerEvents() const override { return vk::PointerDown | vk::PointerUp | vk::PointerExit; }
    void OnPointerDown(const vk::PointerEventData&) override;
    void OnPointerUp(const vk::PointerEventData&) override { held = false; }
    void OnPointerExit(const vk::PointerEventData&) override { held = false; }
    void OnDisable() override { held = false; }
    void Update() override;
};

} // namespace velkaro
