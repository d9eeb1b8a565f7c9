#pragma once
// A coaching line from the pattern of a series: what most shots' movement at the break says about the
// press, in the words shooting coaches use (for a right-handed shooter). Only a pattern carried by most
// shots of at least MinimumShots gives a line; a single shot never does, nor does one broken
// within half a second of the shot before (its hold still holds that shot's recoil).
#include "Training/ShotRecord.h"

#include <string>
#include <vector>

namespace velkaro::CoachingAdvice {

inline constexpr int MinimumShots = 5;

// "" when the series is too short or shows no pattern. distanceMeters turns the face's millimetres into
// the angles the thresholds are set in.
std::string BuildCoachingLine(const std::vector<ShotRecord>& shots, float distanceMeters);

} // namespace velkaro::CoachingAdvice
