// A game controller through SDL's game-controller API, hot-plugged as SDL's virtual controller, with
// its buttons, triggers and gyroscope driven by scripted SDL events into the desktop's input source.
#include "support/TestWorld.h"

#include "engine/input/SdlInputSource.h"
#include "engine/render/gles/GlesWindow.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cmath>

namespace vk {
namespace {

class GamepadWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlesWindowOptions o = GlesWindowOptions::ContextOnly();
        o.width = 405;
        o.height = 720;
        std::string error;
        window = GlesWindow::Create(o, &error);
        ASSERT_TRUE(window) << error;
        source = std::make_unique<SdlInputSource>(window->sdlWindow());
    }
    void TearDown() override
    {
        if (device >= 0)
            SDL_JoystickDetachVirtual(device);
        source.reset();
        window.reset();
    }
    // Plugs in SDL's virtual controller and lets the source see the event.
    void PlugIn()
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        instance = SDL_JoystickGetDeviceInstanceID(device);
        Pump();
    }
    void Pump()
    {
        source->Pump(world.input());
        world.input().BeginFrame(world.scene());
    }
    void Send(SDL_Event e) { source->Feed(world.input(), e); }
    SDL_Event Button(int button, bool pressed)
    {
        SDL_Event e{};
        e.type = pressed ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = instance;
        e.cbutton.button = static_cast<Uint8>(button);
        e.cbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }
    SDL_Event Axis(int axis, int value)
    {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = instance;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = static_cast<Sint16>(value);
        return e;
    }
    SDL_Event Sensor(int type, Vec3 v)
    {
        SDL_Event e{};
        e.type = SDL_CONTROLLERSENSORUPDATE;
        e.csensor.which = instance;
        e.csensor.sensor = type;
        e.csensor.data[0] = v.x;
        e.csensor.data[1] = v.y;
        e.csensor.data[2] = v.z;
        return e;
    }
    Input& input() { return world.input(); }

    std::unique_ptr<GlesWindow> window;
    std::unique_ptr<SdlInputSource> source;
    test::TestWorld world;
    int device = -1;
    SDL_JoystickID instance = -1;
};

TEST_F(GamepadWindowTest, HotPluggedControllerFeedsButtonsTriggersAndStandsInForThePointer)
{
    Pump();
    EXPECT_FALSE(input().gamepadConnected());
    PlugIn();
    ASSERT_TRUE(source->gamepad().connected());
    EXPECT_TRUE(input().gamepadConnected());
    EXPECT_FALSE(source->gamepad().hasGyroscope());

    // Buttons by their SDL names; the right trigger is a button past half way, let go below a third.
    struct Step {
        SDL_Event event;
        PadButton button;
        bool held;
    };
    const Step steps[] = {
        {Button(SDL_CONTROLLER_BUTTON_Y, true), PadButton::Y, true},
        {Button(SDL_CONTROLLER_BUTTON_Y, false), PadButton::Y, false},
        {Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true), PadButton::LeftShoulder, true},
        {Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 12000), PadButton::RightTrigger, false},
        {Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000), PadButton::RightTrigger, true},
        {Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 14000), PadButton::RightTrigger, true},
        {Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 9000), PadButton::RightTrigger, false},
    };
    for (const Step& s : steps) {
        Send(s.event);
        input().BeginFrame(world.scene());
        EXPECT_EQ(input().GetPadButton(s.button), s.held) << static_cast<int>(s.button);
    }

    // Start is the back key; A is the left button where the pointer is: a touch.
    Send(Button(SDL_CONTROLLER_BUTTON_START, true));
    Send(Button(SDL_CONTROLLER_BUTTON_A, true));
    input().BeginFrame(world.scene());
    EXPECT_TRUE(input().backKeyDown());
    EXPECT_TRUE(input().GetMouseButtonDown(0));
    EXPECT_EQ(input().touchCount(), 1);
    Send(Button(SDL_CONTROLLER_BUTTON_A, false));
    input().BeginFrame(world.scene());
    EXPECT_TRUE(input().GetMouseButtonUp(0));

    // The sticks, through the frame's update.
    Send(Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    Pump();
    EXPECT_NEAR(input().rightStick().x, 1, 1e-3f);

    // Pulled out while the shoulder is held: let go, sticks centred, no controller.
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
    device = -1;
    Pump();
    EXPECT_FALSE(source->gamepad().connected());
    EXPECT_FALSE(input().gamepadConnected());
    EXPECT_FALSE(input().GetPadButton(PadButton::LeftShoulder));
    EXPECT_EQ(input().rightStick(), (Vec2{0, 0}));
}

TEST_F(GamepadWindowTest, AControllersGyroscopeTurnsTheAttitudeAsAPhonesWould)
{
    PlugIn();
    ASSERT_TRUE(source->gamepad().connected());
    // At rest, held in front of the player: gravity along -y (the reading points up, +y).
    Send(Sensor(SDL_SENSOR_ACCEL, {0, SDL_STANDARD_GRAVITY, 0}));
    Send(Sensor(SDL_SENSOR_GYRO, {0, 0, 0}));
    Pump();
    ASSERT_TRUE(source->gamepad().hasGyroscope());
    EXPECT_TRUE(input().gyroAvailable());
    const Quat rest = input().attitude();

    // Turned to the left about its own up axis (yaw, counter-clockwise seen from above) for a while.
    Send(Sensor(SDL_SENSOR_ACCEL, {0, 0, 0})); // no steady reading: nothing corrects the turn
    Send(Sensor(SDL_SENSOR_GYRO, {0, 1.0f, 0}));
    for (int i = 0; i < 10; ++i) {
        SDL_Delay(10);
        Pump();
    }
    const Quat turned = input().attitude();
    const Quat change = glm::inverse(rest) * turned;
    const float angle = 2 * std::acos(std::min(1.0f, std::fabs(change.w)));
    EXPECT_GT(angle, 0.05f) << "about a second's worth of a tenth of it";
    // The turn is about the device's y axis.
    const Vec3 axis = glm::normalize(Vec3(change.x, change.y, change.z));
    EXPECT_GT(std::fabs(axis.y), 0.99f);
}

} // namespace
} // namespace vk
