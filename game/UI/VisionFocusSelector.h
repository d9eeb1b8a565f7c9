#pragma once
// Builds the eye-focus selector of a round's heads-up display ("VisionFocusIndicator": rows
// "FocusTarget", "FocusFront", "FocusBack") and the VisionFocusController that drives it, hosted on
// the display's root. Called by BuildGameplayHud; both die with the display.
#include "Content/PreferenceModes.h"

namespace vk {
class SceneObject;
}

namespace velkaro {

class RangeGestureInput;
class VisionFocusController;
class WeaponView;

namespace RuntimeBootstrap {

// The selector under `parent`, the controller on `host`, focusing the main camera; `enabled` switches
// the eye's focus on (ordinary rounds) or off (the sight calibration round: no blur, no selector);
// `inverted` is the player's upside-down presentation, `quality` the preset the blur follows. None when
// host or parent is missing.
VisionFocusController* BuildVisionFocusSelector(vk::SceneObject* host, vk::SceneObject* parent,
                                                RangeGestureInput* gestureInput, WeaponView* weaponView,
                                                vk::SceneObject* farFocusTarget, bool enabled, bool inverted,
                                                GraphicsQualityMode quality);

} // namespace RuntimeBootstrap
} // namespace velkaro
