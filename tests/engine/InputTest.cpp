/*
 * Queues input events, runs one frame with world.Step(), then reads what that frame reports. The
 * order matters because key edges and phases such as Began last a single frame, so one extra step
 * changes the answer. The gyro works differently: SetGyro is read back at once, with no step
 * between. The fixture gives every test its own world, so no key or finger carries over.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vk {
namespace {

class InputTest : public ::testing::Test {
protected:
    Input& input() { return world.input(); }
    // Lists the phases in the order the touches are reported, so one comparison checks both the
    // number of fingers and the state of each.
    std::vector<TouchPhase> Phases()
    {
        std::vector<TouchPhase> out;
        for (const Touch& t : input().touches())
            out.push_back(t.phase);
        return out;
    }
    test::TestWorld world;
};

TEST_F(InputTest, KeyDownAndUpLastOnlyTheFrameOfTheChange)
{
    // One row is one frame. When queue is false nothing is sent and pressed is ignored. The third
    // row sends a second press while the key is already held, which gives no new down edge: held
    // is true, down is false.
    struct Frame {
        bool queue, pressed;
        bool held, down, up;
    } frames[] = {
        {true, true, true, true, false},    {false, false, true, false, false}, {true, true, true, false, false},
        {true, false, false, false, true},  {false, false, false, false, false},
    };
    for (const Frame& f : frames) {
        if (f.queue)
            input().QueueKey(Key::VolumeUp, f.pressed);
        world.Step();
        EXPECT_EQ(input().GetKey(Key::VolumeUp), f.held);
        EXPECT_EQ(input().GetKeyDown(Key::VolumeUp), f.down);
        EXPECT_EQ(input().GetKeyUp(Key::VolumeUp), f.up);
    }
    // A press and release between two frames still shows the press.
    input().QueueKey(Key::Space, true);
    input().QueueKey(Key::Space, false);
    world.Step();
    EXPECT_TRUE(input().GetKeyDown(Key::Space));
    EXPECT_FALSE(input().GetKey(Key::Space));
    EXPECT_FALSE(input().GetKeyDown(static_cast<Key>(250))) << "an unknown key reads as not pressed";
}

TEST_F(InputTest, TouchGoesThroughItsPhasesThenDisappears)
{
    input().QueueTouch(4, TouchPhase::Began, {100, 200});
    world.Step();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).fingerId, 4);
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Began}));
    world.Step();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Stationary}));
    // Two moves in one frame merge into a single Moved. The delta spans the whole frame: from
    // (100, 200) to (130, 180) is (30, -20), not the (20, -10) of the last move alone.
    input().QueueTouch(4, TouchPhase::Moved, {110, 190});
    input().QueueTouch(4, TouchPhase::Moved, {130, 180});
    world.Step();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Moved}));
    EXPECT_EQ(input().GetTouch(0).deltaPosition, Vec2(30, -20));
    EXPECT_EQ(input().GetTouch(0).position, Vec2(130, 180));
    world.Step();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Stationary}));
    EXPECT_EQ(input().GetTouch(0).deltaPosition, Vec2(0, 0));
    input().QueueTouch(4, TouchPhase::Ended, {130, 180});
    world.Step();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Ended}));
    world.Step();
    EXPECT_EQ(input().touchCount(), 0);

    input().QueueTouch(9, TouchPhase::Moved, {1, 1}); // never began
    world.Step();
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(InputTest, QuickTapBetweenFramesIsSeenAsBeganThenEnded)
{
    input().QueueTouch(1, TouchPhase::Began, {10, 10});
    input().QueueTouch(1, TouchPhase::Ended, {10, 10});
    input().QueueTouch(2, TouchPhase::Began, {50, 50}); // another finger is not held back
    world.Step();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Began}));
    world.Step();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Stationary}));

    // Lifting and touching again between frames: Ended first, then a new Began.
    input().QueueTouch(2, TouchPhase::Ended, {50, 50});
    input().QueueTouch(2, TouchPhase::Began, {60, 60});
    world.Step();
    // Finger 1 left after its Ended frame, so the only touch here is finger 2, whose new Began
    // waits for the next frame.
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Ended}));
    world.Step();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Began}));
    EXPECT_EQ(input().GetTouch(0).position, Vec2(60, 60));
}

TEST_F(InputTest, GyroKeepsTheLastGoodAttitude)
{
    const Quat good = math::Euler(10, 20, 0);
    input().SetGyro(true, good);
    EXPECT_LT(math::Angle(input().attitude(), good), 1e-4f);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (Quat bad : {Quat(nan, 0, 0, 0), Quat(1, inf, 0, 0), Quat(0, 0, 0, 0)}) {
        // One bad component is enough to make the whole rate or acceleration read as zero, while
        // the attitude keeps its earlier value.
        input().SetGyro(true, bad, {nan, 0, 0}, {0, inf, 0});
        EXPECT_LT(math::Angle(input().attitude(), good), 1e-4f);
        EXPECT_EQ(input().rotationRate(), Vec3(0));
        EXPECT_EQ(input().userAcceleration(), Vec3(0));
    }
    // The square of 2e30 is beyond the range of a float, so a length taken from plain float
    // squares would be infinite and dividing by it would give zero.
    input().SetGyro(true, Quat(2e30f, 0, 0, 0));
    EXPECT_EQ(input().attitude(), Quat(1, 0, 0, 0)) << "a huge but finite reading is normalised, not zeroed";
    input().SetGyro(true, Quat(0, 0, 0, 3));
    EXPECT_LT(math::Angle(input().attitude(), Quat(0, 0, 0, 1)), 1e-4f);
}

} // namespace
} // namespace vk
