/*
 * Builds the mask of pointer events a trigger takes from the events that have listeners. It is
 * worked out anew on each call, so a listener added or removed counts from the next query.
 */
#include "engine/ui/PointerEvents.h"

namespace vk {

std::uint32_t PointerEventTrigger::pointerEvents() const
{
    std::uint32_t mask = 0;
    const std::pair<const PointerEvent*, PointerEventType> all[] = {
        {&onPointerEnter, PointerEnter}, {&onPointerExit, PointerExit}, {&onPointerDown, PointerDown},
        {&onPointerUp, PointerUp},       {&onPointerClick, PointerClick}, {&onBeginDrag, BeginDrag},
        {&onDrag, Drag},                 {&onEndDrag, EndDrag},
    };
    // A listener on onDrag alone sets bit 6 here, and the step below widens that to bits 5, 6 and
    // 7.
    for (const auto& [event, type] : all)
        if (!event->Empty())
            mask |= type;
    // Dragging needs all three to make sense to the event system.
    if (mask & (BeginDrag | Drag | EndDrag))
        mask |= BeginDrag | Drag | EndDrag;
    return mask;
}

} // namespace vk
