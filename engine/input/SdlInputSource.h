#pragma once
// Feeds vk::Input from an SDL window: keys, mouse, touch fingers, window size, and the phone's motion
// sensors through SDL's sensor API. The desktop program owns one, next to its window, and calls Pump
// once per frame before Engine::Frame. SDL itself stays inside this file pair; callers only need the
// window pointer they already have.
//
// Conventions it establishes for the rest of the program:
// - The game's screen is the portrait area of the drawable (PortraitArea: all of a portrait window, a
//   centred 9:16 part of a landscape one) and Input's screen is that area: positions are its pixels
//   (high-DPI aware) with the origin at its bottom left. A press outside it, on the dark margin, is
//   no touch and no click; a held button dragged out of it goes on with positions beyond its edges.
// - The left mouse button also acts as one touch (begin, move while held, end), so touch-driven
//   gestures work with a mouse; mouse events SDL synthesises from real touches are dropped, and the
//   touches SDL would synthesise from the mouse are switched off.
// - While the game asks for the pointer (Input::pointerCaptured) SDL's relative mouse mode holds it:
//   the cursor is hidden, its movement arrives as Input::QueueMouseMotion, and the left button's touch
//   begins at the middle of the window and moves with the motion (which then is no motion of the
//   pointer: a held button swipes), back to the middle when it lifts.
//   Letting go of the pointer shows the cursor where that touch is (the middle between touches).
// - The Android back key arrives as Key::Escape (Input::backKeyDown).
// - A gyroscope, when SDL reports one, is integrated into an attitude quaternion in the device's own
//   right-handed frame (x right, y up the screen, z out of the screen; the reference frame has z up),
//   corrected for drift by the accelerometer. Without a gyroscope Input::gyroAvailable() stays false
//   and the game aims from the pointer axes.
// - A game controller (SdlGamepad, hot-plugged) feeds Input's pad buttons and sticks, and its gyroscope,
//   when it has one and the device has none of its own, the attitude. Where the pointer is free its
//   left stick moves the pointer and A is the left button (menus, the pause card, side-on work with
//   the mouse's gestures); A is the left button while the pointer is captured too (the aiming hold).
//   Start is the back key (Escape) and the D-pad's up and down turn the wheel.
// - Without an accelerometer the J key emulates an upward jolt of the device: one frame of +1 g along
//   the device's y (Shift+J: -1 g, for a device held upside down).
#include "engine/input/AttitudeIntegrator.h"
#include "engine/input/Input.h"
#include "engine/input/SdlGamepad.h"

#include <cstdint>
#include <map>

struct SDL_Window;
union SDL_Event;
struct _SDL_Sensor;

namespace vk {

class SdlInputSource {
public:
    // `window` may be null (no screen size then). Opens SDL's sensor subsystem and the first gyroscope
    // and accelerometer found; SDL's video subsystem must already be initialised.
    explicit SdlInputSource(SDL_Window* window);
    ~SdlInputSource();
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // Drains SDL's event queue into `input` and reads the sensors. Returns true when the player asked
    // to quit (window closed, SDL_QUIT).
    bool Pump(Input& input);

    // For a program that polls SDL events itself: Feed each event (true when it asks to quit), then
    // call Update once per frame.
    bool Feed(Input& input, const SDL_Event& event);
    void Update(Input& input);

    // The game's screen inside the drawable (pixels, origin bottom left): what the renderer draws into.
    Rect gameArea() const { return area_; }
    int drawableWidth() const { return pixelWidth_; }
    int drawableHeight() const { return pixelHeight_; }

    bool hasGyroscope() const { return gyro_ != nullptr; }
    const SdlGamepad& gamepad() const { return gamepad_; }
    // How far a fully pushed left stick moves the pointer in a second, in game-area heights.
    static constexpr float StickPointerSpeed = 0.8f;
    bool hasAccelerometer() const { return accel_ != nullptr; }

    // Maps an SDL key code to the engine's key (Key::None when the engine has no such key).
    static Key TranslateKey(std::int32_t sdlKeyCode);

private:
    void UpdateScreen(Input& input);
    // Follows Input::pointerCaptured before the next events are read.
    void ApplyPointerCapture(Input& input);
    Vec2 WindowCentre() const { return {area_.width * 0.5f, area_.height * 0.5f}; }
    // A window pixel's left edge across and top edge up: columns from 0, rows up to the area's height.
    bool InArea(Vec2 p) const { return p.x >= 0 && p.x < area_.width && p.y > 0 && p.y <= area_.height; }
    Vec2 PixelsToWindow(Vec2 p) const;
    void UpdateSensors(Input& input, float dt);
    Vec2 WindowToPixels(float x, float y) const;
    int FingerSlot(std::int64_t sdlFinger, bool allocate);
    // The controller's buttons that stand for the pointer, the back key and the wheel.
    void FeedPadPointer(Input& input, const SDL_Event& event);
    void MovePointerByStick(const Input& input, float dt);

    SDL_Window* window_ = nullptr;
    _SDL_Sensor* gyro_ = nullptr;
    _SDL_Sensor* accel_ = nullptr;
    bool sensorSubsystem_ = false;
    bool mouseSeen_ = false;
    bool mouseTouchActive_ = false;
    int mouseTouchId_ = -1;
    bool captured_ = false;
    Vec2 capturedTouch_{0, 0}; // where the left button's touch is while the pointer is captured
    int joltPending_ = 0; // +1 or -1 for the next Update
    Vec3 gravityEstimate_{0, -1, 0};
    std::map<std::int64_t, int> fingers_;
    AttitudeIntegrator attitude_;
    SdlGamepad gamepad_;
    Vec2 stickPointer_{0, 0}; // the stick-driven pointer's place in window coordinates, fractions kept
    std::uint64_t lastCounter_ = 0;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    Rect area_{0, 0, 0, 0};
    std::uint8_t ignoredButtons_ = 0; // bit per button pressed on the margin: its release is ignored too
};

} // namespace vk
