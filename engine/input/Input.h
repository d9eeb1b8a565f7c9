#pragma once
// Input as the game reads it: one consistent snapshot per frame, taken when the frame begins.
// Sources (the SDL window, a test script, the headless runner) queue raw events between frames with
// the Queue* calls; BeginFrame turns them into this frame's state ("down this frame", touch phases).
// Screen positions are pixels with the origin at the bottom left.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

namespace vk {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
};

enum class Key : std::uint8_t {
    None, Escape, Space, Return, PageUp, PageDown, VolumeUp, VolumeDown,
    Up, Down, Left, Right, Tab, Backspace, LeftShift, RightShift,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// A game controller's buttons, by their place on an Xbox-style pad (A is the bottom face button); the
// analogue triggers count as buttons once pulled past half way.
enum class PadButton : std::uint8_t {
    A, B, X, Y, Back, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, LeftTrigger, RightTrigger,
    Count
};

class Input : public SceneSystem {
public:
    Input();

    // ---- reading (valid from BeginFrame until the next one) ----
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }

    bool GetKey(Key key) const { return held_[Index(key)]; }
    bool GetKeyDown(Key key) const { return down_[Index(key)]; }
    bool GetKeyUp(Key key) const { return up_[Index(key)]; }

    Vec2 mousePosition() const { return mousePosition_; }
    // This frame's pointer movement: the change of position plus, while captured, its motion.
    Vec2 mouseDelta() const { return mouseDelta_; }
    // The part of mouseDelta() that arrived as motion of a captured pointer (QueueMouseMotion).
    Vec2 mouseMotion() const { return mouseMotion_; }
    // Whether the program holds the pointer: hidden, kept in the window, its movement reported as
    // motion instead of positions. The game asks for it (SetPointerCaptured); a platform that can
    // honours it before it feeds the next frame's events.
    bool pointerCaptured() const { return pointerCaptured_; }
    void SetPointerCaptured(bool captured) { pointerCaptured_ = captured; }
    Vec2 mouseScrollDelta() const { return scrollDelta_; }
    bool mousePresent() const { return mousePresent_; }
    bool GetMouseButton(int button) const { return ButtonValid(button) && buttonHeld_[button]; }
    bool GetMouseButtonDown(int button) const { return ButtonValid(button) && buttonDown_[button]; }
    bool GetMouseButtonUp(int button) const { return ButtonValid(button) && buttonUp_[button]; }
    // Per-frame pointer axes: "Mouse X" and "Mouse Y" are this frame's pointer movement in pixels
    // times mouseAxisScale() (so they read as small angles), "Mouse ScrollWheel" the wheel's turn.
    // Any other name reads 0.
    float GetAxis(std::string_view name) const;
    float mouseAxisScale() const { return mouseAxisScale_; }

    // A game controller (SdlGamepad on the desktop): its buttons like keys, its sticks -1..1 (y up, dead
    // zone removed). Nothing is held and the sticks read 0 while none is connected.
    bool gamepadConnected() const { return gamepadConnected_; }
    bool GetPadButton(PadButton b) const { return padHeld_[PadIndex(b)]; }
    bool GetPadButtonDown(PadButton b) const { return padDown_[PadIndex(b)]; }
    bool GetPadButtonUp(PadButton b) const { return padUp_[PadIndex(b)]; }
    Vec2 leftStick() const { return leftStick_; }
    Vec2 rightStick() const { return rightStick_; }

    // The system back key. Platforms deliver it as Escape (the desktop's Escape is the back key too).
    bool backKeyDown() const { return GetKeyDown(Key::Escape); }

    // Gyroscope: attitude in the device's frame, user acceleration and gravity in g.
    bool gyroAvailable() const { return gyroAvailable_; }
    bool gyroEnabled() const { return gyroEnabled_; }
    void SetGyroEnabled(bool enabled) { gyroEnabled_ = enabled && gyroAvailable_; }
    Quat attitude() const { return attitude_; }
    Vec3 rotationRate() const { return rotationRate_; }
    Vec3 userAcceleration() const { return userAcceleration_; }
    Vec3 gravity() const { return gravity_; }
    // Raw accelerometer in g, device frame: gravity() plus userAcceleration() when a source feeds both.
    bool accelerometerAvailable() const { return accelerometerAvailable_; }
    Vec3 acceleration() const { return acceleration_; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    Rect safeArea() const { return safeArea_; }
    float dpi() const { return dpi_; }
    // True in the first frame whose screen size or safe area differs from the previous frame's.
    bool screenChangedThisFrame() const { return screenChangedThisFrame_; }
    // Raised at the start of such a frame with the new width, height and safe area.
    Event<int, int, Rect> screenChanged;

    // ---- feeding (input sources, between frames) ----
    void QueueTouch(int fingerId, TouchPhase phase, Vec2 position);
    void QueueKey(Key key, bool pressed);
    void QueuePadButton(PadButton button, bool pressed);
    void SetPadSticks(Vec2 left, Vec2 right);
    void SetGamepadConnected(bool connected) { gamepadConnected_ = connected; }
    void QueueMouseMove(Vec2 position);
    // Movement of a captured pointer, which has no position of its own (relative mouse motion).
    void QueueMouseMotion(Vec2 delta);
    void QueueMouseButton(int button, bool pressed);
    void QueueScroll(Vec2 delta);
    void SetMousePresent(bool present) { mousePresent_ = present; }
    // Places the pointer without any movement this frame (a pointer entering the window, a first reading).
    void WarpMouse(Vec2 position);
    void SetMouseAxisScale(float scale) { mouseAxisScale_ = scale; }
    void SetGyro(bool available, Quat attitude, Vec3 rotationRate = {}, Vec3 userAcceleration = {},
                 Vec3 gravity = {0, -1, 0});
    void SetGyroAvailable(bool available);
    // Non-finite readings keep the last good value.
    void SetUserAcceleration(Vec3 userAcceleration);
    void SetAccelerometer(bool available, Vec3 acceleration);
    void SetScreen(int width, int height, Rect safeArea);
    void SetScreen(int width, int height) { SetScreen(width, height, Rect{0, 0, float(width), float(height)}); }
    void SetDpi(float dpi) { dpi_ = dpi; }
    // Drops every held key, button and touch (focus lost, pause).
    void ReleaseAll();

    void BeginFrame(Scene&) override;

private:
    static constexpr size_t KeyCount = static_cast<size_t>(Key::Count);
    static size_t Index(Key k) { return static_cast<size_t>(k) < KeyCount ? static_cast<size_t>(k) : 0; }
    static bool ButtonValid(int b) { return b >= 0 && b < 3; }
    static constexpr size_t PadCount = static_cast<size_t>(PadButton::Count);
    static size_t PadIndex(PadButton b) { return static_cast<size_t>(b) < PadCount ? static_cast<size_t>(b) : 0; }

    struct RawTouch {
        int fingerId;
        TouchPhase phase;
        Vec2 position;
    };
    struct RawKey {
        Key key;
        bool pressed;
    };
    struct RawButton {
        int button;
        bool pressed;
    };

    std::vector<Touch> touches_;
    std::vector<RawTouch> queuedTouches_;
    std::vector<RawTouch> carriedTouches_; // scratch of BeginFrame: events held over to the next frame
    std::vector<RawKey> queuedKeys_;
    std::vector<RawButton> queuedButtons_;
    struct RawPad {
        PadButton button;
        bool pressed;
    };
    std::vector<RawPad> queuedPad_;
    std::array<bool, PadCount> padHeld_{}, padDown_{}, padUp_{};
    Vec2 leftStick_{0, 0}, rightStick_{0, 0};
    bool gamepadConnected_ = false;
    std::array<bool, KeyCount> held_{}, down_{}, up_{};
    std::array<bool, 3> buttonHeld_{}, buttonDown_{}, buttonUp_{};
    Vec2 mousePosition_{0, 0}, queuedMousePosition_{0, 0}, mouseDelta_{0, 0}, scrollDelta_{0, 0}, queuedScroll_{0, 0};
    Vec2 mouseMotion_{0, 0}, queuedMouseMotion_{0, 0};
    bool mousePresent_ = true;
    bool pointerCaptured_ = false;
    bool gyroAvailable_ = false, gyroEnabled_ = false;
    Quat attitude_{1, 0, 0, 0};
    Vec3 rotationRate_{0, 0, 0}, userAcceleration_{0, 0, 0}, gravity_{0, -1, 0};
    int screenWidth_ = 1080, screenHeight_ = 2400;
    Rect safeArea_{0, 0, 1080, 2400};
    float dpi_ = 420;
    float mouseAxisScale_ = 0.1f;
    bool accelerometerAvailable_ = false;
    Vec3 acceleration_{0, -1, 0};
    int notifiedWidth_ = -1, notifiedHeight_ = -1;
    Rect notifiedSafeArea_{0, 0, 0, 0};
    bool screenChangedThisFrame_ = false;
};

} // namespace vk
