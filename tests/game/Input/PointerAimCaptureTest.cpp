// Without a sensor the pointer is captured, and aims, only in the aiming pose of a running round; the
// right button or Tab lets it go to reach the display and takes it again; a new aiming pose takes it.
#include "AimTestSupport.h"

#include "Input/PointerAimCapture.h"
#include "Input/RangeGestureInput.h"

namespace velkaro::test {
namespace {

class PointerAimCaptureTest : public AimFixture {
protected:
    PointerAimCaptureTest()
    {
        vk::SceneObject* root = world.scene().CreateObject("Pointer");
        gestures = root->AddComponent<RangeGestureInput>();
        gestures->Configure(sensor, aim, nullptr, nullptr);
        capture = root->AddComponent<PointerAimCapture>();
        capture->Configure(gestures, aim, [this] { return roundTakesInput; });
        gestures->SetGunRotated(false, false);
        world.Step();
    }

    // One frame with the pointer moved 10 px to the right; how far it turned the stand-in pose.
    float YawFromMotion()
    {
        const float before = sensor->fallbackAngles.y;
        world.input().QueueMouseMotion({10, 0});
        world.Step();
        return sensor->fallbackAngles.y - before;
    }
    void Press(vk::Key key)
    {
        world.input().QueueKey(key, true);
        world.Step();
        world.input().QueueKey(key, false);
        world.Step();
    }
    void RightClick()
    {
        world.input().QueueMouseButton(1, true);
        world.Step();
        world.input().QueueMouseButton(1, false);
        world.Step();
    }
    bool Captured() { return world.input().pointerCaptured(); }

    bool roundTakesInput = true;
    RangeGestureInput* gestures = nullptr;
    PointerAimCapture* capture = nullptr;
};

TEST_F(PointerAimCaptureTest, CapturedAndAimingOnlyInTheAimingPoseOfARunningRound)
{
    EXPECT_TRUE(Captured());
    EXPECT_NEAR(YawFromMotion(), 1, 1e-4f) << "10 px at 0.1 degree a pixel";

    gestures->SetGunRotated(true, false);
    world.Step();
    EXPECT_FALSE(Captured()) << "side-on the pointer is a finger";
    EXPECT_EQ(YawFromMotion(), 0);

    gestures->SetGunRotated(false, false);
    roundTakesInput = false; // paused, at the result or in the menu
    world.Step();
    EXPECT_FALSE(Captured());
    EXPECT_EQ(YawFromMotion(), 0);

    roundTakesInput = true;
    aim->SetFixedAim(vk::math::Identity(), true);
    world.Step();
    EXPECT_FALSE(Captured()) << "a pinned aim has nothing for the pointer to do";
    aim->ClearFixedAim();
    world.Step();
    EXPECT_TRUE(Captured());
}

TEST_F(PointerAimCaptureTest, RightButtonOrTabLetsGoAndTakesItBackAndANewAimingPoseTakesIt)
{
    RightClick();
    EXPECT_FALSE(Captured());
    EXPECT_EQ(YawFromMotion(), 0) << "a free pointer reaching for a button does not turn the aim";
    Press(vk::Key::Tab);
    EXPECT_TRUE(Captured());
    Press(vk::Key::Tab);
    EXPECT_FALSE(Captured());

    // Turning side-on and back starts the aiming pose afresh.
    gestures->SetGunRotated(true, false);
    world.Step();
    RightClick(); // side-on it is only a finger: nothing to let go of
    gestures->SetGunRotated(false, false);
    world.Step();
    EXPECT_TRUE(Captured());
}

TEST_F(PointerAimCaptureTest, ASensorOrDisablingLetsThePointerGo)
{
    ASSERT_TRUE(Captured());
    capture->SetEnabled(false);
    EXPECT_FALSE(Captured());
    capture->SetEnabled(true);
    Pose(0, 0);
    world.Step();
    EXPECT_FALSE(Captured()) << "the device aims; the pointer is only a finger";
}

} // namespace
} // namespace velkaro::test
