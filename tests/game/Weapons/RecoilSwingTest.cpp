#include "Weapons/RecoilSwing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velkaro {
namespace {

// Runs a swing kicked at t = 0 for `seconds` in steps of dt.
RecoilSwing SwungFor(float seconds, float dt, vk::Vec2 rate, vk::Vec2 residual)
{
    RecoilSwing swing;
    swing.Kick(rate, residual);
    for (float t = 0; t < seconds - dt / 2; t += dt)
        swing.Step(dt);
    return swing;
}

TEST(RecoilSwingTest, PeaksAtOneOverItsFrequencyAndTheFrameRateDoesNotChangeThePath)
{
    const vk::Vec2 rate{-250, 4};
    const RecoilSwing reference;
    const float peakTime = 1 / reference.frequency;
    // At the peak the muzzle is rate / (w e) up and momentarily still.
    const RecoilSwing atPeak = SwungFor(peakTime, peakTime / 64, rate, {0, 0});
    EXPECT_NEAR(atPeak.Angles().x, -reference.PeakAngle(rate.x), 1e-3f);
    EXPECT_NEAR(atPeak.Velocity().x, 0, 0.01f);
    // Exact stepping: 30, 60 and 240 frames per second trace the same motion.
    for (float dt : {1 / 30.0f, 1 / 60.0f, 1 / 240.0f}) {
        SCOPED_TRACE(dt);
        const RecoilSwing s = SwungFor(0.2f, dt, rate, {0.1f, -0.05f});
        const RecoilSwing fine = SwungFor(0.2f, 1 / 960.0f, rate, {0.1f, -0.05f});
        EXPECT_NEAR(s.Angles().x, fine.Angles().x, 1e-3f);
        EXPECT_NEAR(s.Angles().y, fine.Angles().y, 1e-4f);
    }
}

TEST(RecoilSwingTest, SettlesOnTheResidualWithoutOvershootAndStacksQuickKicks)
{
    RecoilSwing swing;
    swing.Kick({-250, 0}, {0.1f, 0});
    float lowest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        swing.Step(1 / 60.0f);
        lowest = std::min(lowest, swing.Angles().x);
        EXPECT_LT(swing.Angles().x, 0.1f + 1e-5f) << "never past the residual, frame " << frame;
    }
    EXPECT_EQ(swing.Angles(), vk::Vec2(0.1f, 0));
    EXPECT_TRUE(swing.Velocity() == vk::Vec2(0));

    // A second kick while the first is still up lifts the muzzle higher; the latest residual holds.
    RecoilSwing twice;
    twice.Kick({-250, 0}, {0.1f, 0});
    for (int frame = 0; frame < 5; ++frame)
        twice.Step(1 / 60.0f);
    twice.Kick({-250, 0}, {-0.05f, 0.02f});
    float highest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        twice.Step(1 / 60.0f);
        highest = std::min(highest, twice.Angles().x);
    }
    EXPECT_LT(highest, lowest - 1);
    EXPECT_EQ(twice.Angles(), vk::Vec2(-0.05f, 0.02f));

    twice.ReleaseResidual();
    for (int frame = 0; frame < 120; ++frame)
        twice.Step(1 / 60.0f);
    EXPECT_TRUE(twice.IsAtRest());
}

} // namespace
} // namespace velkaro
