#pragma once
// Safe-area anchoring: the anchors that make an element cover exactly the screen's safe area (the part
// not hidden by notches and rounded corners), optionally mirrored for a picture turned upside down.
#include "engine/core/Math.h"

namespace vk {

class RectTransform;

struct SafeAreaAnchors {
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
};

// Fractions of the screen; a degenerate screen gives the full screen. Mirrored, each value v becomes
// 1 - v (so min and max change places).
SafeAreaAnchors ComputeSafeAreaAnchors(int screenWidth, int screenHeight, Rect safeArea, bool mirror);
// Applies them with zero offsets.
void ApplySafeAreaAnchors(RectTransform& element, const SafeAreaAnchors& anchors);

} // namespace vk
