/*
 * Fits the portrait picture into a window by trimming at most one side to the nearer aspect limit.
 */
#include "engine/input/PortraitArea.h"

#include <algorithm>
#include <cmath>

namespace vk {

Rect PortraitArea(int width, int height)
{
    const int w = std::max(1, width), h = std::max(1, height);
    int areaWidth = w, areaHeight = h;
    // 1920 x 1080 gives lround(607.5) = 608 wide, placed at x = (1920 - 608) / 2 = 656.
    if (float(w) > float(h) * PortraitWidestAspect)
        areaWidth = std::clamp(static_cast<int>(std::lround(float(h) * PortraitWidestAspect)), 1, w);
    else if (float(w) < float(h) * PortraitNarrowestAspect)
        areaHeight = std::clamp(static_cast<int>(std::lround(float(w) / PortraitNarrowestAspect)), 1, h);
    return {float((w - areaWidth) / 2), float((h - areaHeight) / 2), float(areaWidth), float(areaHeight)};
}

} // namespace vk
