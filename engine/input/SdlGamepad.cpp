/*
 * Connects one SDL game controller to vk::Input. Feed handles events as they arrive: buttons and
 * triggers are queued straight away, while stick and sensor readings are only stored. Update,
 * called once per frame, turns the stored readings into stick positions and an attitude. Open and
 * Close change the controller, its instance id and its sensor state together, and that id filters
 * out button, axis and sensor events of other controllers.
 */
#include "engine/input/SdlGamepad.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace vk {

SdlGamepad::SdlGamepad()
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("Input", std::string("Game controllers unavailable: ") + SDL_GetError());
        return;
    }
    subsystem_ = true;
    OpenFirst();
}

SdlGamepad::~SdlGamepad()
{
    // The controller has to be closed before its subsystem is quit. subsystem_ is set only after a
    // successful init, so a failed start quits nothing.
    if (controller_)
        SDL_GameControllerClose(controller_);
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepad::OpenFirst()
{
    // A controller that fails to open leaves controller_ null, so the loop goes on to the next
    // device.
    for (int i = 0, n = SDL_NumJoysticks(); i < n && !controller_; ++i)
        if (SDL_IsGameController(i))
            Open(i);
}

void SdlGamepad::Open(int deviceIndex)
{
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning("Input", std::string("Cannot open the game controller: ") + SDL_GetError());
        return;
    }
    controller_ = pad;
    instance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // Having the sensor is not enough: SDL sends no gyroscope updates until it is switched on.
    gyro_ = SDL_GameControllerHasSensor(pad, SDL_SENSOR_GYRO) &&
            SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_GYRO, SDL_TRUE) == 0;
    if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL))
        SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE);
    // Readings of an earlier controller must not turn the attitude of this one.
    attitude_.Reset();
    haveAcceleration_ = false;
    rate_ = {0, 0, 0};
    const char* name = SDL_GameControllerName(pad);
    Log::Info("Input", std::string("Game controller: ") + (name ? name : "unnamed") +
                           (gyro_ ? ", aiming by its gyroscope" : ", aiming by its right stick"));
}

void SdlGamepad::Close(Input& input)
{
    if (!controller_)
        return;
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    instance_ = -1;
    gyro_ = false;
    for (int& a : axes_)
        a = 0;
    leftTriggerHeld_ = rightTriggerHeld_ = false;
    // Whatever was held is let go: a pad pulled out mid-press must not leave the trigger down.
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
        if (input.GetPadButton(static_cast<PadButton>(b)))
            input.QueuePadButton(static_cast<PadButton>(b), false);
    // Update returns early while no controller is open, so without this the last stick values
    // would stay in the input.
    input.SetPadSticks({0, 0}, {0, 0});
    Log::Info("Input", "Game controller disconnected");
}

PadButton SdlGamepad::TranslateButton(int b)
{
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return PadButton::Count;
    }
}

Vec2 SdlGamepad::StickValue(int x, int y)
{
    // -32768 / 32767 falls just below -1, hence the clamp.
    const Vec2 v{std::clamp(float(x) / 32767.0f, -1.0f, 1.0f), std::clamp(-float(y) / 32767.0f, -1.0f, 1.0f)};
    const float length = glm::length(v);
    if (length <= StickDeadZone)
        return {0, 0};
    // x = 16384, y = 0 has length 0.5 and becomes (0.5 - 0.15) / 0.85, about 0.41. A corner
    // reading of length 1.41 is capped at 1. The return above also keeps a zero length out of the
    // division below.
    const float scaled = std::min(1.0f, (length - StickDeadZone) / (1 - StickDeadZone));
    return v / length * scaled;
}

void SdlGamepad::SetTrigger(Input& input, PadButton button, bool& held, float value)
{
    // Two thresholds keep a trigger resting near half way from flickering: it presses at 0.5,
    // stays held at 0.4 and lets go at 0.33 or less.
    if (!held && value >= TriggerPress) {
        held = true;
        input.QueuePadButton(button, true);
    } else if (held && value <= TriggerRelease) {
        held = false;
        input.QueuePadButton(button, false);
    }
}

bool SdlGamepad::Feed(Input& input, const SDL_Event& event)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device `which` is a device index, as Open expects; in the other events here
        // it is an instance id. A controller added while one is open is left alone.
        if (!controller_)
            Open(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (event.cdevice.which == instance_) {
            Close(input);
            OpenFirst();
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        if (event.cbutton.which != instance_)
            return true;
        const PadButton b = TranslateButton(event.cbutton.button);
        if (b != PadButton::Count)
            input.QueuePadButton(b, event.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        if (event.caxis.which != instance_)
            return true;
        const float trigger = std::max(0.0f, float(event.caxis.value) / 32767.0f);
        switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: axes_[0] = event.caxis.value; break;
        case SDL_CONTROLLER_AXIS_LEFTY: axes_[1] = event.caxis.value; break;
        case SDL_CONTROLLER_AXIS_RIGHTX: axes_[2] = event.caxis.value; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: axes_[3] = event.caxis.value; break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: SetTrigger(input, PadButton::LeftTrigger, leftTriggerHeld_, trigger); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: SetTrigger(input, PadButton::RightTrigger, rightTriggerHeld_, trigger); break;
        default: break;
        }
        return true;
    }
    case SDL_CONTROLLERSENSORUPDATE:
        if (event.csensor.which != instance_)
            return true;
        if (event.csensor.sensor == SDL_SENSOR_GYRO) {
            // An update shows that the gyroscope is running, whatever Open concluded.
            gyro_ = true;
            rate_ = {event.csensor.data[0], event.csensor.data[1], event.csensor.data[2]};
        } else if (event.csensor.sensor == SDL_SENSOR_ACCEL) {
            // SDL reports metres per second squared; the division gives g, the unit Input uses.
            acceleration_ = Vec3(event.csensor.data[0], event.csensor.data[1], event.csensor.data[2]) / SDL_STANDARD_GRAVITY;
            haveAcceleration_ = true;
        }
        return true;
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_CONTROLLERTOUCHPADDOWN:
    case SDL_CONTROLLERTOUCHPADMOTION:
    case SDL_CONTROLLERTOUCHPADUP: return true;
    default: return false;
    }
}

void SdlGamepad::Update(Input& input, float dt, bool aims)
{
    // Set before the early return so that a disconnect reaches the input too.
    input.SetGamepadConnected(controller_ != nullptr);
    if (!controller_)
        return;
    input.SetPadSticks(StickValue(axes_[0], axes_[1]), StickValue(axes_[2], axes_[3]));
    if (!aims || !gyro_)
        return;
    // Has to run before the getters below, which read this frame's result.
    attitude_.Step(rate_, haveAcceleration_, acceleration_, dt);
    const Vec3 gravity = attitude_.gravity();
    // A resting accelerometer reads 1 g upward, opposite to gravity, so the sum leaves only the
    // player's own movement: (0, 1, 0) + (0, -1, 0) = 0.
    const Vec3 user = haveAcceleration_ ? acceleration_ + gravity : Vec3{0, 0, 0};
    input.SetGyro(true, attitude_.attitude(), attitude_.rate(), user, gravity);
    if (haveAcceleration_)
        input.SetAccelerometer(true, gravity + user);
}

} // namespace vk
