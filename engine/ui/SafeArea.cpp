/*
 * Converts a safe area in pixels to anchors as fractions of the screen, and writes such anchors to
 * an element with zero position and size offsets, so that it fills exactly that part of its
 * parent.
 */
#include "engine/ui/SafeArea.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace vk {

SafeAreaAnchors ComputeSafeAreaAnchors(int screenWidth, int screenHeight, Rect safeArea, bool mirror)
{
    SafeAreaAnchors a;
    if (screenWidth <= 0 || screenHeight <= 0)
        return a;
    const float w = float(screenWidth), h = float(screenHeight);
    // On a 1000 by 2000 screen, a safe area from y 0 with height 1900 gives y anchors 0 and 0.95;
    // mirrored they become 0.05 and 1.
    a.anchorMin = {safeArea.x / w, safeArea.y / h};
    a.anchorMax = {(safeArea.x + safeArea.width) / w, (safeArea.y + safeArea.height) / h};
    if (mirror) {
        const Vec2 lo = Vec2(1) - a.anchorMax, hi = Vec2(1) - a.anchorMin;
        a.anchorMin = lo;
        a.anchorMax = hi;
    }
    a.anchorMin = glm::clamp(a.anchorMin, Vec2(0), Vec2(1));
    // The lower limit is the clamped anchorMin, so the maximum cannot fall below the minimum.
    a.anchorMax = glm::clamp(a.anchorMax, a.anchorMin, Vec2(1));
    return a;
}

void ApplySafeAreaAnchors(RectTransform& element, const SafeAreaAnchors& anchors)
{
    element.anchorMin = anchors.anchorMin;
    element.anchorMax = anchors.anchorMax;
    element.anchoredPosition = {0, 0};
    element.sizeDelta = {0, 0};
}

} // namespace vk
