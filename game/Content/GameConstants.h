#pragma once
// The fixed numbers the whole game shares: units, the eye's height and offset, the interface's font
// scale, the gun's render layer, the lanes, and the two tables of round time profiles.
#include "Content/RoundTimeProfile.h"

#include <array>

namespace velkaro::RuntimeBootstrap {

inline constexpr float YardToMeters = 0.9144f;
inline constexpr float InchesToMeters = 0.0254f;
inline constexpr float DefaultEyeLevelMeters = 1.64f;
inline constexpr float EyeToTopOffsetMeters = 0.12f;
inline constexpr float GlobalUiFontScale = 1.45f;
inline constexpr int GunRenderLayer = 8;
inline constexpr int LaneCount = 1;
inline constexpr int PlayerLaneIndex = 0;

inline const std::array<RoundTimeProfile, 3> BullseyeTimeProfiles{{
    {"slow_fire", "Slow Fire", 0},
    {"rapid_fire", "Rapid Fire", 40},
    {"pro", "Pro", 10},
}};
inline const std::array<RoundTimeProfile, 3> PlinkingTimeProfiles{{
    {"leisure", "Leisure", 0},
    {"drill", "Drill", 60},
    {"fast_action", "Fast Action", 20},
}};

} // namespace velkaro::RuntimeBootstrap
