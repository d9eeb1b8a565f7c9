/*
 * Turns the two ends of a drag into a weapon step and passes any step but zero to onSwipe.
 */
#include "Menu/MenuWeaponSwipeSelector.h"

#include <algorithm>
#include <cmath>

namespace velkaro {

int MenuWeaponSwipeSelector::ResolveSwipe(vk::Vec2 start, vk::Vec2 end, float minimumPixels)
{
    const vk::Vec2 travel = end - start;
    // An exact diagonal is no swipe. A travel of (-60, 20) with a minimum of 48 gives +1.
    if (std::abs(travel.x) < std::max(minimumPixels, 20.0f) || std::abs(travel.x) <= std::abs(travel.y))
        return 0;
    return travel.x < 0 ? 1 : -1;
}

void MenuWeaponSwipeSelector::OnEndDrag(const vk::PointerEventData& e)
{
    const int step = ResolveSwipe(dragStart, e.position, minimumSwipePixels);
    if (step != 0 && onSwipe)
        onSwipe(step);
}

} // namespace velkaro
