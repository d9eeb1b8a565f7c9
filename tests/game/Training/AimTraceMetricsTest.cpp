// The trace figures on small hand-made traces, and where a trace is split for drawing.
#include "Training/AimTraceMetrics.h"
#include "Training/ShotTraceLines.h"

#include <gtest/gtest.h>

namespace velkaro::test {
namespace {

using namespace AimTraceMetrics;

TEST(AimTraceMetrics, BreakMovementInterpolatesBetweenSamples)
{
    // Samples every 0.08 s: the point 0.1 s before the break lies between the first two.
    const std::vector<TracePoint> trace{{-0.16f, {0, 0.008f}}, {-0.08f, {0, 0}}, {0, {0.003f, -0.004f}}};
    const vk::Vec2 move = MeasureBreakMovement(trace, 2);
    EXPECT_NEAR(move.x, 0.003f, 1e-6f);
    EXPECT_NEAR(move.y, -0.004f - 0.002f, 1e-6f);
    EXPECT_NEAR(MeasureHold(trace, 2), std::sqrt(0.003f * 0.003f + 0.012f * 0.012f), 1e-6f);
    EXPECT_EQ(MeasureBreakMovement(trace, -1), vk::Vec2(0, 0));
    EXPECT_EQ(MeasureHold(trace, 3), 0.0f);
    // A trace shorter than the window starts at its oldest sample.
    EXPECT_NEAR(MeasureBreakMovement({{-0.03f, {0, 0.001f}}, {0, {0, 0}}}, 1).y, -0.001f, 1e-7f);
}

TEST(AimTraceMetrics, ClockPositions)
{
    const std::pair<vk::Vec2, int> cases[] = {{{0, 1}, 12}, {{1, 0}, 3}, {{0, -1}, 6}, {{-1, 0}, 9},
                                              {{-1, -0.5f}, 8}, {{0.5f, 0.866f}, 1}, {{0, 0}, 0}};
    for (const auto& [direction, clock] : cases)
        EXPECT_EQ(ClockPosition(direction), clock) << direction.x << "," << direction.y;
}

TEST(ShotTraceLines, PartsJoinAndEndAtTheHole)
{
    ShotRecord shot;
    shot.trace = {{-0.5f, {0, 0.01f}}, {-0.3f, {0, 0.005f}}, {-0.1f, {0, 0.002f}}, {0, {0, 0}},
                  {0.05f, {0, 0.03f}}, {0.15f, {0, 0.2f}}};
    shot.breakIndex = 3;
    shot.hasHitPoint = true;
    shot.hitPoint = {0.01f, -0.02f};
    const ShotTraceLines::Parts parts = ShotTraceLines::SplitTrace(shot);
    ASSERT_EQ(parts.early.size(), 2u);
    ASSERT_EQ(parts.late.size(), 3u);
    EXPECT_EQ(parts.late.front(), parts.early.back()) << "drawn unbroken";
    EXPECT_NEAR(parts.late.back().x, 0.01f, 1e-6f);
    EXPECT_NEAR(parts.late.back().y, -0.02f, 1e-6f) << "the break lies on the hole";
    ASSERT_EQ(parts.after.size(), 3u);
    EXPECT_EQ(parts.after.front(), parts.late.back());
    EXPECT_NEAR(parts.after.back().y - parts.after.front().y, ShotTraceLines::FollowThroughMeters, 1e-6f)
        << "the recoil is cut where it leaves the follow-through radius";
}

} // namespace
} // namespace velkaro::test
