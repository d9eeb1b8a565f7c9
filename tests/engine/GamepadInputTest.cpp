// A game controller's state in the input snapshot, and the stick arithmetic of the SDL controller source.
#include "support/TestWorld.h"

#include "engine/input/SdlGamepad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vk {
namespace {

TEST(GamepadInputTest, ButtonsGoDownAndUpForOneFrameAndFocusLossLetsThemGo)
{
    test::TestWorld world;
    Input& input = world.input();
    input.QueuePadButton(PadButton::RightTrigger, true);
    world.Step();
    EXPECT_TRUE(input.GetPadButtonDown(PadButton::RightTrigger));
    EXPECT_TRUE(input.GetPadButton(PadButton::RightTrigger));
    world.Step();
    EXPECT_FALSE(input.GetPadButtonDown(PadButton::RightTrigger)) << "down only in the frame of the press";
    EXPECT_TRUE(input.GetPadButton(PadButton::RightTrigger));

    // A press and release between two frames still shows the press.
    input.QueuePadButton(PadButton::A, true);
    input.QueuePadButton(PadButton::A, false);
    world.Step();
    EXPECT_TRUE(input.GetPadButtonDown(PadButton::A));
    EXPECT_FALSE(input.GetPadButton(PadButton::A));

    input.ReleaseAll();
    world.Step();
    EXPECT_FALSE(input.GetPadButton(PadButton::RightTrigger));
    EXPECT_TRUE(input.GetPadButtonUp(PadButton::RightTrigger));
    EXPECT_FALSE(input.GetPadButton(PadButton::Count)) << "no such button reads as not pressed";

    const float nan = std::numeric_limits<float>::quiet_NaN();
    input.SetPadSticks({2, -0.5f}, {nan, 0.3f});
    EXPECT_EQ(input.leftStick(), (Vec2{1, -0.5f}));
    EXPECT_EQ(input.rightStick(), (Vec2{0, 0})) << "a broken reading counts as centred";
}

TEST(GamepadInputTest, SticksLoseTheirDeadZoneAndReadUpAsPositive)
{
    struct Case {
        int x, y;
        Vec2 value;
    };
    const float d = SdlGamepad::StickDeadZone;
    const Case cases[] = {
        {0, 0, {0, 0}},
        {3000, -3000, {0, 0}},                 // inside the dead zone (0.13 of a full push)
        {32767, 0, {1, 0}},                    // full right
        {0, -32768, {0, 1}},                   // SDL's y grows downwards: up is positive here
        {0, 32767, {0, -1}},
        {16384, 0, {(0.5f - d) / (1 - d), 0}}, // half a push, rescaled from the dead zone's edge
        {32767, -32768, {std::sqrt(0.5f), std::sqrt(0.5f)}}, // a full diagonal is one push, not more
    };
    for (const Case& c : cases) {
        const Vec2 v = SdlGamepad::StickValue(c.x, c.y);
        EXPECT_NEAR(v.x, c.value.x, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(v.y, c.value.y, 1e-3f) << c.x << "," << c.y;
    }
}

} // namespace
} // namespace vk
