#pragma once
// The swipe surface over the menu's weapon preview: a mostly horizontal swipe of at least
// minimumSwipePixels (screen pixels) steps the weapon, to the left the next one (+1), to the right the
// previous one (-1). Taps and vertical drags do nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

#include <functional>

namespace velkaro {

class MenuWeaponSwipeSelector : public vk::Component, public vk::PointerHandler {
public:
    std::function<void(int)> onSwipe;
    float minimumSwipePixels = 48; // never below 20
    vk::Vec2 dragStart{0, 0};

    // +1, -1 or 0 (no swipe) for a pointer that went down at `start` and came up at `end`.
    static int ResolveSwipe(vk::Vec2 start, vk::Vec2 end, float minimumPixels);

    std::uint32_t pointerEvents() const override
    {
        return vk::PointerDown | vk::BeginDrag | vk::Drag | vk::EndDrag;
    }
    void OnPointerDown(const vk::PointerEventData& e) override { dragStart = e.position; }
    void OnBeginDrag(const vk::PointerEventData& e) override { dragStart = e.pressPosition; }
    void OnEndDrag(const vk::PointerEventData& e) override;
    bool WantsUpdate() const override { return false; }
};

} // namespace velkaro
