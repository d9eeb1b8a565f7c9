#pragma once
// Where the touch areas of the slide release and the magazine release sit on the gun model and how
// large they are on screen. Part of a WeaponDefinition; the gesture recogniser applies it.
#include "engine/core/Math.h"

namespace velkaro {

struct WeaponHotspotProfile {
    vk::Vec3 slideReleaseAnchorOffset{0.019f, 0.012f, 0.01f};     // m, in the gun's space
    vk::Vec3 magazineReleaseAnchorOffset{-0.04f, -0.011f, -0.048f}; // m, in the gun's space
    vk::Vec2 slideReleaseHotspotSize{240, 70};                     // width, height
    vk::Vec2 magazineReleaseHotspotSize{156, 117};
    float slideReleaseRightTrimFraction = 0.4f;
};

} // namespace velkaro
