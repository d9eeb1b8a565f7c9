#pragma once
// The figures a trainer reads off an aim trace: the hold (how wide the point wandered in the last half
// second before the break) and the movement at the break (where the last tenth of a second drove it).
#include "Training/TracePoint.h"

#include <vector>

namespace velkaro::AimTraceMetrics {

inline constexpr float HoldWindowSeconds = 0.5f;
inline constexpr float BreakWindowSeconds = 0.1f;

// Largest distance between two samples of the window ending at the break (index breakIndex): metres.
float MeasureHold(const std::vector<TracePoint>& trace, int breakIndex, float windowSeconds = HoldWindowSeconds);
// The break point minus the point `windowSeconds` earlier (interpolated between samples; the oldest
// sample when the trace is shorter). Zero without a break sample.
vk::Vec2 MeasureBreakMovement(const std::vector<TracePoint>& trace, int breakIndex,
                              float windowSeconds = BreakWindowSeconds);
// The clock position a shooter names for a direction on the face: 12 up, 3 right, 6 down, 9 left;
// 0 for no direction.
int ClockPosition(vk::Vec2 direction);

} // namespace velkaro::AimTraceMetrics
