#pragma once
// A game controller through SDL's game-controller API, as part of the SDL input source (SdlInputSource
// owns one and hands it every event). The first controller plugged in is used; when it goes, the next
// one still connected takes over, and controllers plugged in later are picked up (hot-plug).
//
// What it feeds into vk::Input:
// - its buttons as PadButton (the analogue triggers as buttons too, pressed past half way, released
//   below a third) and its sticks as padStick (dead zone taken out, y up);
// - its gyroscope, when it has one (DualShock 4, DualSense, Switch Pro), as the device attitude, in
//   the frame SDL gives a controller held in front of the player (the same as a phone held upright:
//   x right, y up, z towards the player), corrected for drift by its accelerometer. The aim then
//   follows the controller as it follows a phone.
// The SDL input source turns its pointer buttons into clicks (see SdlInputSource.h).
#include "engine/input/AttitudeIntegrator.h"
#include "engine/input/Input.h"

#include <cstdint>

union SDL_Event;
struct _SDL_GameController;

namespace vk {

class SdlGamepad {
public:
    // Opens SDL's game-controller subsystem and the first controller already connected.
    SdlGamepad();
    ~SdlGamepad();
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;

    // Takes the controller events (true when it was one) into `input`.
    bool Feed(Input& input, const SDL_Event& event);
    // Once per frame: the sticks, and, when `aims` and the controller has a gyroscope, its attitude
    // as the device's.
    void Update(Input& input, float dt, bool aims);

    bool connected() const { return controller_ != nullptr; }
    bool hasGyroscope() const { return gyro_; }

    static PadButton TranslateButton(int sdlButton);
    // A stick's reading (-32768..32767 per axis, SDL's y down) as -1..1 with y up, its dead zone
    // removed and the rest rescaled so the response starts at 0 (radial, so diagonals stay smooth).
    static Vec2 StickValue(int x, int y);
    static constexpr float StickDeadZone = 0.15f;
    static constexpr float TriggerPress = 0.5f, TriggerRelease = 0.33f;

private:
    void Open(int deviceIndex);
    void Close(Input& input);
    void OpenFirst();
    void SetTrigger(Input& input, PadButton button, bool& held, float value);

    _SDL_GameController* controller_ = nullptr;
    std::int32_t instance_ = -1;
    bool subsystem_ = false;
    bool gyro_ = false;
    bool leftTriggerHeld_ = false, rightTriggerHeld_ = false;
    int axes_[4] = {0, 0, 0, 0}; // left x, left y, right x, right y
    Vec3 rate_{0, 0, 0}, acceleration_{0, 0, 0};
    bool haveAcceleration_ = false;
    AttitudeIntegrator attitude_;
};

} // namespace vk
