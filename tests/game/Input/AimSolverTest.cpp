/*
 * Checks how the aim is put together from the phone's orientation, the swipe offset and the
 * player's settings. A test poses the sensor, steps the world frame by frame and compares the
 * resulting yaw and pitch in degrees. The sensor is followed with smoothing, a touch or the left
 * mouse button freezes the aim, and a fixed aim overrides both. Since smoothing works per frame,
 * the number of steps between a pose and its check matters.
 */
#include "AimTestSupport.h"

#include <cmath>
#include <limits>

namespace velkaro::test {
namespace {

using AimSolverTest = AimFixture;

TEST_F(AimSolverTest, SensitivityMultiplierScalesTheAngleAndHasAFloor)
{
    // NaN is included because it fails every ordering comparison and could slip through a simple
    // minimum.
    const std::pair<float, float> cases[] = {{0, 0.1f}, {0.05f, 0.1f}, {-3, 0.1f}, {1.75f, 1.75f},
                                             {std::numeric_limits<float>::quiet_NaN(), 0.1f}};
    for (auto [in, stored] : cases) {
        aim->SetGyroSensitivityMultiplier(in);
        EXPECT_FLOAT_EQ(aim->gyroSensitivityMultiplier, stored) << in;
    }
    aim->SetGyroSensitivityMultiplier(1.75f);
    const vk::Quat adjusted = aim->GetGyroAdjustedOrientation(vk::math::Euler(10, 0, 0));
    EXPECT_NEAR(Pitch(adjusted), 17.5f, 0.05f);
    EXPECT_NEAR(Yaw(adjusted), 0, 0.01f) << "the axis stays";
}

TEST_F(AimSolverTest, SwipeDeltaClampsPitchOnly)
{
    struct Case {
        vk::Vec2 delta;
        float clamp;
        vk::Vec2 expected;
    };
    // One unit of swipe turns the aim by 0.08 degrees, so 1000 units give 80. A clamp of 0 selects
    // the default pitch limit of 35.
    const Case cases[] = {
        {{0, -1000}, 0, {35, 0}},  // maxPitch, not 80
        {{0, -1000}, 50, {50, 0}}, // an override clamp
        {{0, 100}, 0, {-8, 0}},    // dragging up pitches down
        {{1000, 0}, 0, {0, 80}},   // yaw is not clamped
    };
    for (const Case& c : cases) {
        // Swipes add up, so the offset of the previous case has to go first.
        aim->ResetSwipeOffset();
        aim->ApplySwipeDelta(c.delta, c.clamp);
        EXPECT_NEAR(aim->swipeAngles.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(aim->swipeAngles.y, c.expected.y, 1e-4f);
    }
}

TEST_F(AimSolverTest, AimSmoothsTowardsTheSensorAtItsRate)
{
    Pose(0, 0);
    world.Step();
    Pose(0, 20);
    world.Step(); // a tenth of the way at 6 per second and 60 frames per second
    EXPECT_NEAR(Yaw(aim->AimRotation()), 2.0f, 0.02f);
    world.Step();
    // A tenth of the remaining 18 degrees is added to the first 2, giving 3.8.
    EXPECT_NEAR(Yaw(aim->AimRotation()), 3.8f, 0.03f);
    world.Step(240);
    EXPECT_NEAR(Yaw(aim->AimRotation()), 20, 0.01f);

    // Leaves an offset in place, so that the snap has to combine both rotations in the right
    // order.
    aim->ApplySwipeDelta({0, -100}, 0); // +8 pitch
    aim->SnapToSensor();
    // The swipe offset is applied on top of (after) the sensor's rotation.
    EXPECT_LT(vk::math::Angle(aim->AimRotation(), vk::math::Euler(8, 0, 0) * vk::math::Euler(0, 20, 0)), 0.02f)
        << "snapping skips the smoothing";
}

TEST_F(AimSolverTest, HoldFreezesThenBlendsBackWithoutAJump)
{
    Pose(0, 0);
    world.Step();
    Pose(0, 20);
    world.Step(240);
    world.input().QueueTouch(0, vk::TouchPhase::Began, {500, 500});
    Pose(5, -20);
    world.Step(30);
    EXPECT_TRUE(aim->frozen);
    EXPECT_NEAR(Yaw(aim->AimRotation()), 20, 0.01f) << "the phone moved, the aim did not";

    world.input().QueueTouch(0, vk::TouchPhase::Ended, {500, 500});
    world.Step(); // the touch ends this frame and still counts
    world.Step(); // released: continues from the held aim
    EXPECT_FALSE(aim->frozen);
    EXPECT_TRUE(aim->hasReleaseHoldOffset);
    EXPECT_NEAR(Yaw(aim->AimRotation()), 20, 0.01f);
    float previous = Yaw(aim->AimRotation());
    float largestStep = 0;
    for (int i = 0; i < 300; ++i) {
        world.Step();
        const float yaw = Yaw(aim->AimRotation());
        largestStep = std::max(largestStep, std::fabs(yaw - previous));
        previous = yaw;
    }
    // The gap to the sensor is 40 degrees, and plain smoothing would cover a tenth of it, 4
    // degrees, in the first frame.
    EXPECT_LT(largestStep, 2.0f);
    EXPECT_NEAR(Yaw(aim->AimRotation()), -20, 0.05f);
    EXPECT_NEAR(Pitch(aim->AimRotation()), 5, 0.05f);
    EXPECT_FALSE(aim->hasReleaseHoldOffset);
}

TEST_F(AimSolverTest, LeftMouseButtonHoldsLikeAFinger)
{
    Pose(0, 0);
    world.Step();
    world.input().QueueMouseButton(0, true);
    Pose(0, 30);
    world.Step(60);
    EXPECT_NEAR(Yaw(aim->AimRotation()), 0, 0.01f);
    // The button is still down; switching the option off must release the aim all the same.
    aim->freezeOnTouchHold = false;
    world.Step(240);
    EXPECT_NEAR(Yaw(aim->AimRotation()), 30, 0.01f);
}

TEST_F(AimSolverTest, FixedAimIgnoresTouchesSwipesAndMotion)
{
    Pose(0, 0);
    world.Step();
    aim->ApplySwipeDelta({100, 0}, 0);
    const vk::Quat pinned = vk::math::Euler(3, 7, 0);
    aim->SetFixedAim(pinned, true);
    // Fixing the aim discards the swipe made just before.
    EXPECT_EQ(aim->swipeAngles, vk::Vec2(0, 0));
    EXPECT_TRUE(aim->IsFixedAim());

    Pose(10, 40);
    aim->ApplySwipeDelta({300, 300}, 0);
    world.input().QueueTouch(0, vk::TouchPhase::Began, {10, 10});
    world.Step(60);
    EXPECT_LT(vk::math::Angle(aim->AimRotation(), pinned), 0.001f);

    aim->ClearFixedAim();
    // Clears any swipe offset, so that the sensor's 40 degrees are all that remains to follow.
    aim->ResetSwipeOffset();
    world.input().QueueTouch(0, vk::TouchPhase::Ended, {10, 10});
    world.Step(300);
    EXPECT_NEAR(Yaw(aim->AimRotation()), 40, 0.1f);
}

TEST_F(AimSolverTest, WithoutSensorNothingMoves)
{
    // Without a sensor even the swipe has no effect, and both snapping and stepping must cope with
    // the null pointer.
    aim->sensorInput = nullptr;
    aim->ApplySwipeDelta({0, -100}, 0);
    aim->SnapToSensor();
    Pose(0, 0);
    world.Step();
    Pose(0, 30);
    world.Step(60);
    EXPECT_LT(vk::math::Angle(aim->AimRotation(), vk::math::Identity()), 0.001f);
}

} // namespace
} // namespace velkaro::test
