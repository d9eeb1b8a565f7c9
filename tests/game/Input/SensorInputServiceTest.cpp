/*
 * Feeds made-up gyro, mouse, key and stick input to the aiming code and checks the orientation
 * that comes out. The first two tests call static conversions with no world. The rest share one
 * pattern: queue a pose or input, step the world so the sensor reads it, then compare
 * RawOrientation with the turn since the stored reference. The order matters, because the first
 * reading becomes that reference and input counts only once a step has run. Without a gyroscope
 * the same orientation comes from fallbackAngles, pitch in x and yaw in y.
 */
#include "AimTestSupport.h"

#include <cmath>
#include <limits>

namespace velkaro::test {
namespace {

using SensorInputServiceTest = AimFixture;

TEST(SensorInputServiceConversion, UprightPhoneLooksDownrange)
{
    // Device frame: x right, y up the screen, z out of the screen; reference z up. Standing the phone
    // upright is a quarter turn about x.
    const float h = std::sqrt(0.5f);
    // The components run w, x, y, z and hold the cosine and sine of half the turn; for 90 degrees
    // both are sqrt(0.5).
    const vk::Quat upright(h, h, 0, 0);
    EXPECT_LT(vk::math::Angle(SensorInputService::ConvertAttitude(upright), vk::math::Identity()), 0.01f);

    // DeviceAttitudeFor must undo ConvertAttitude exactly. All three angles are non-zero and
    // different, so a swapped axis or a lost sign cannot cancel out.
    const vk::Quat pose = vk::math::Euler(12, 250, 30);
    EXPECT_LT(vk::math::Angle(SensorInputService::ConvertAttitude(SensorInputService::DeviceAttitudeFor(pose)), pose), 0.01f);
}

TEST(SensorInputServiceConversion, NormalizeAngleKeepsHalfTurn)
{
    // Results lie above -180 and up to 180 inclusive: 180 stays, while 180.5 - 360 gives -179.5
    // and 350 - 360 gives -10.
    const std::pair<float, float> cases[] = {{0, 0}, {10, 10}, {180, 180}, {180.5f, -179.5f}, {350, -10}, {359.9f, -0.1f}};
    for (auto [in, out] : cases)
        EXPECT_NEAR(SensorInputService::NormalizeAngle(in), out, 1e-4f) << in;
}

TEST_F(SensorInputServiceTest, UpsideDownRemapNegatesPitchAndYawOnly)
{
    struct Case {
        bool upsideDown, invertPitch, invertYaw;
        vk::Vec3 expected;
    };
    // A yaw of 350 is the same as -10, so negating it gives 10. The first row has both invert
    // flags set with the mode off, and they must do nothing; roll stays 200 throughout.
    const Case cases[] = {
        {false, true, true, {10, 350, 200}},
        {true, true, true, {-10, 10, 200}},
        {true, false, true, {10, 10, 200}},
        {true, true, false, {-10, -10, 200}},
    };
    for (const Case& c : cases) {
        sensor->upsideDownMode = c.upsideDown;
        sensor->invertPitchWhenUpsideDown = c.invertPitch;
        sensor->invertYawWhenUpsideDown = c.invertYaw;
        const vk::Quat remapped = sensor->Remap(vk::math::Euler(10, 350, 200));
        EXPECT_LT(vk::math::Angle(remapped, vk::math::Euler(c.expected)), 0.01f)
            << c.upsideDown << c.invertPitch << c.invertYaw;
    }
}

TEST_F(SensorInputServiceTest, FirstReadingIsTheReferenceAndRecenterTakesANewOne)
{
    // The yaw of 30 becomes the zero point, so the later 50 reads as 20. Recenter then takes 50 as
    // zero, and 40 reads as -10.
    Pose(0, 30);
    world.Step();
    EXPECT_TRUE(sensor->useGyro);
    EXPECT_TRUE(sensor->hasCalibration);
    EXPECT_LT(vk::math::Angle(sensor->RawOrientation(), vk::math::Identity()), 0.01f);

    Pose(0, 50);
    world.Step();
    EXPECT_NEAR(Yaw(sensor->RawOrientation()), 20, 0.01f);

    sensor->Recenter();
    EXPECT_LT(vk::math::Angle(sensor->RawOrientation(), vk::math::Identity()), 0.01f) << "at once, before the next frame";
    Pose(0, 40);
    world.Step();
    EXPECT_NEAR(Yaw(sensor->RawOrientation()), -10, 0.01f);
}

TEST_F(SensorInputServiceTest, UpsideDownFirstReadingIsStillIdentity)
{
    // The mode is set before the first step, so the reference and the later reading both pass
    // through the same remap. The turn from 70 to 80 is +10 and comes out as -10.
    sensor->upsideDownMode = true;
    Pose(0, 70);
    world.Step();
    EXPECT_LT(vk::math::Angle(sensor->RawOrientation(), vk::math::Identity()), 0.01f);
    Pose(0, 80);
    world.Step();
    EXPECT_NEAR(Yaw(sensor->RawOrientation()), -10, 0.05f) << "yaw is mirrored for the inverted picture";
}

TEST_F(SensorInputServiceTest, NonFiniteAttitudeKeepsTheLastGoodAim)
{
    Pose(0, 0);
    world.Step();
    Pose(0, 15);
    // Four seconds let the aim come to rest at 15, so a difference found later is due to the bad
    // reading and not to aim still on its way.
    world.Step(240);
    const vk::Quat before = aim->AimRotation();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The sensor still reports itself as present; only its values are unusable. NaN spreads
    // through all arithmetic it enters, so the reading has to be dropped whole.
    world.input().SetGyro(true, vk::Quat(nan, nan, 0, 0));
    world.Step(10);
    EXPECT_NEAR(Yaw(sensor->RawOrientation()), 15, 0.01f);
    EXPECT_LT(vk::math::Angle(aim->AimRotation(), before), 0.01f);
    EXPECT_TRUE(std::isfinite(aim->AimRotation().w));
}

TEST_F(SensorInputServiceTest, WithoutSensorACapturedPointerAndArrowKeysTurnTheStandInPose)
{
    vk::Input& input = world.input();
    input.WarpMouse({100, 100});
    input.QueueMouseMove({150, 80}); // a free pointer reaching for a button
    world.Step();
    EXPECT_EQ(sensor->fallbackAngles, vk::Vec2(0, 0));

    input.SetPointerCaptured(true);
    // The two kinds of movement add up: 30 + (170 - 150) = 50 px right and 20 px down. At 0.1
    // degrees per pixel that is yaw 5 and pitch 2.
    input.QueueMouseMotion({30, -20}); // 30 px right, 20 px down
    input.QueueMouseMove({170, 80});   // positions count as movement too (scripted pointers)
    world.Step();
    EXPECT_FALSE(sensor->useGyro);
    EXPECT_NEAR(sensor->fallbackAngles.x, 2, 1e-4f) << "moving down pitches down";
    EXPECT_NEAR(sensor->fallbackAngles.y, 5, 1e-4f);
    EXPECT_LT(vk::math::Angle(sensor->RawOrientation(), vk::math::Euler(2, 5, 0)), 0.01f);
    input.SetPointerCaptured(false);

    input.QueueKey(vk::Key::Left, true);
    world.Step(60); // one second at 45 degrees per second
    input.QueueKey(vk::Key::Left, false);
    world.Step();
    EXPECT_NEAR(sensor->fallbackAngles.y, 5 - 45, 0.1f);

    sensor->Recenter();
    world.Step();
    EXPECT_LT(vk::math::Angle(sensor->RawOrientation(), vk::math::Identity()), 0.01f)
        << "recentering the stand-in pose lasts beyond the next frame";
}

TEST_F(SensorInputServiceTest, AControllersRightStickAimsWithoutAGyroscopeAndAGyroscopePluggedInIsTheNewReference)
{
    vk::Input& input = world.input();
    // The response is linear: half a push for one second gives 22.5 degrees of yaw, a full push 45
    // of pitch.
    input.SetPadSticks({0, 0}, {0.5f, -1}); // half right, fully down
    world.Step(60);                         // one second: 45 degrees a second at a full push
    input.SetPadSticks({0, 0}, {0, 0});
    world.Step();
    EXPECT_FALSE(sensor->useGyro);
    EXPECT_NEAR(sensor->fallbackAngles.x, 45, 0.5f) << "pushed down pitches down";
    EXPECT_NEAR(sensor->fallbackAngles.y, 22.5f, 0.5f);

    // A controller with a gyroscope arrives mid-round: its first pose is straight ahead, whatever the
    // stand-in pose was.
    Pose(5, 80);
    world.Step();
    EXPECT_TRUE(sensor->useGyro);
    EXPECT_LT(vk::math::Angle(sensor->RawOrientation(), vk::math::Identity()), 0.01f);
    // And when it goes, the stand-in pose starts from straight ahead too.
    input.SetGyroAvailable(false);
    // The angles must read zero here, not the 45 and 22.5 the stick left behind before the
    // gyroscope arrived.
    world.Step();
    EXPECT_FALSE(sensor->useGyro);
    EXPECT_EQ(sensor->fallbackAngles, vk::Vec2(0, 0));
}

} // namespace
} // namespace velkaro::test
