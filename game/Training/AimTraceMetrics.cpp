/*
 * Reduces a time-ordered aim trace to a spread and a displacement, and a direction to a clock
 * hour. Both measurements walk back from the break sample and ignore later ones. No state is kept
 * between calls.
 */
#include "Training/AimTraceMetrics.h"

#include <cmath>

namespace velkaro::AimTraceMetrics {

float MeasureHold(const std::vector<TracePoint>& trace, int breakIndex, float windowSeconds)
{
    if (breakIndex < 0 || breakIndex >= static_cast<int>(trace.size()))
        return 0;
    // The extra 0.1 ms keeps a sample lying right on the window's edge from being lost to float
    // rounding.
    const float from = trace[static_cast<std::size_t>(breakIndex)].t - windowSeconds - 1e-4f;
    int first = breakIndex;
    while (first > 0 && trace[static_cast<std::size_t>(first - 1)].t >= from)
        --first;
    // Compares squared distances, so one root at the end suffices; a lone sample gives 0.
    float largest = 0;
    for (int i = first; i <= breakIndex; ++i)
        for (int j = i + 1; j <= breakIndex; ++j) {
            const vk::Vec2 d = trace[static_cast<std::size_t>(j)].p - trace[static_cast<std::size_t>(i)].p;
            largest = std::max(largest, d.x * d.x + d.y * d.y);
        }
    return std::sqrt(largest);
}

vk::Vec2 MeasureBreakMovement(const std::vector<TracePoint>& trace, int breakIndex, float windowSeconds)
{
    if (breakIndex < 0 || breakIndex >= static_cast<int>(trace.size()))
        return {0, 0};
    const TracePoint& at = trace[static_cast<std::size_t>(breakIndex)];
    const float from = at.t - windowSeconds;
    vk::Vec2 start = trace.front().p;
    for (int i = breakIndex; i > 0; --i) {
        const TracePoint& later = trace[static_cast<std::size_t>(i)];
        const TracePoint& earlier = trace[static_cast<std::size_t>(i - 1)];
        if (earlier.t <= from) {
            const float span = later.t - earlier.t;
            // With the break at 1.00 s, a 0.1 s window and samples at 0.88 and 0.92, k is 0.5.
            // Samples sharing a time would divide by zero, hence the guard.
            const float k = span > 1e-6f ? (from - earlier.t) / span : 0.0f;
            start = earlier.p + (later.p - earlier.p) * k;
            break;
        }
    }
    return at.p - start;
}

int ClockPosition(vk::Vec2 direction)
{
    if (direction.x * direction.x + direction.y * direction.y < 1e-12f)
        return 0;
    // Clockwise from straight up, in hours.
    float hours = std::atan2(direction.x, direction.y) / 6.2831853f * 12.0f;
    int hour = static_cast<int>(std::lround(hours));
    // Left gives -3 hours, which wraps to 9.
    hour = ((hour % 12) + 12) % 12;
    return hour == 0 ? 12 : hour;
}

} // namespace velkaro::AimTraceMetrics
