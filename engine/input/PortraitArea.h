#pragma once
// Where a portrait game stands in a window of any shape. The game is laid out for phones held upright
// (from 9:16 to 9:21); a window within that range is the game's screen whole, a wider one (landscape,
// a square, a desktop's full screen) shows the largest 9:16 picture that fits, centred, and a taller
// one the largest 9:21 picture. The rest of the window stays dark and takes no touches.
#include "engine/core/Math.h"

namespace vk {

// Widest and narrowest width : height the game is laid out for.
inline constexpr float PortraitWidestAspect = 9.0f / 16.0f;
inline constexpr float PortraitNarrowestAspect = 9.0f / 21.0f;

// The game's screen inside a window of `width` x `height` pixels: whole pixels, origin at the window's
// bottom left, at least one pixel each way.
Rect PortraitArea(int width, int height);

} // namespace vk
