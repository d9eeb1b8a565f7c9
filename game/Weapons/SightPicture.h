#pragma once
// What the shooter's eye sees over the iron sights, measured from the gun model's sight locators
// ("RearSightNotch_Locator", "FrontSightPost_Locator": top centre of the notch and of the post on their
// rear faces; "RearSightEdge_Locator", "FrontSightEdge_Locator": their right-hand top corners) and its
// muzzle locator, as angles from the eye. A pure measurement: no state, nothing changed; used by the
// runner's state line and by tests of the presentation.
#include "engine/core/Math.h"

namespace vk {
class SceneObject;
class Transform;
} // namespace vk

namespace velkaro {

struct SightPicture {
    // The front post's top centre relative to the rear notch's top centre, milliradians [right, up].
    vk::Vec2 postInNotchMrad{0, 0};
    // The widths the post and the notch subtend at the eye, milliradians.
    float postWidthMrad = 0, notchWidthMrad = 0;
    // The muzzle's axis relative to the held aim, degrees [right, up].
    vk::Vec2 tipOffsetDeg{0, 0};
};

// Measures the picture of `gun` (a gun model with the locators above) seen from `eye` while the player
// holds `heldAim` (the aim rotation; its forward is the aim). False, with `out` untouched, when a
// locator is missing.
bool TryMeasureSightPicture(const vk::Transform& eye, vk::SceneObject* gun, const vk::Quat& heldAim, SightPicture& out);

} // namespace velkaro
