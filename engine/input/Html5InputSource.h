#pragma once
// Feeds vk::Input from the browser (the web build's stand-in for SdlInputSource): touches, mouse, keys,
// the canvas size, and the phone's motion sensors through the deviceorientation and devicemotion
// events, all through Emscripten's html5.h. The web program owns one for its whole run and calls Pump
// once per frame before Engine::Frame; the browser's events arrive between frames and are queued.
//
// The same conventions as SdlInputSource:
// - Positions are pixels of the canvas's drawing buffer with the origin at the bottom left.
// - The left mouse button is also one touch (a desktop browser); touches are not turned into mouse
//   events (their default action is prevented, which also stops the page from scrolling or zooming).
// - The attitude is a quaternion in the device's right-handed frame (x right, y up the screen, z out
//   of the screen) relative to a reference frame with z up: the browser's alpha/beta/gamma angles as
//   intrinsic z-x'-y'' rotations, turned by the screen's orientation angle. A browser that never
//   reports an angle (a desktop, or the sensors refused) leaves Input::gyroAvailable() false, so the
//   game aims from the pointer axes.
// - Escape (and the phone's back gesture, where the page maps it) is the back key; the J key stands for
//   an upward jolt when there is no accelerometer.
// - hiddenChanged() tells the program that the page went out of sight (tab switch, screen off) or came
//   back; every held key and touch is dropped when it goes.
#include "engine/input/Input.h"

#include <array>
#include <string>

namespace vk {

class Html5InputSource {
public:
    // `canvasSelector`: the canvas's CSS selector ("#canvas"). Registers the browser callbacks, which
    // queue their events on `input` (it must outlive this source).
    Html5InputSource(Input& input, std::string canvasSelector);
    ~Html5InputSource();
    Html5InputSource(const Html5InputSource&) = delete;
    Html5InputSource& operator=(const Html5InputSource&) = delete;

    // Resizes the canvas's drawing buffer to its displayed size, then hands the sensors' latest readings
    // to the input (events themselves were queued as they came).
    void Pump();

    bool hidden() const { return hidden_; }
    // True once per change of hidden(), read by the program each frame.
    bool TakeHiddenChanged();
    bool orientationSeen() const { return orientationSeen_; }

    // Maps a KeyboardEvent.code (or .key for the keys without a code) to the engine's key.
    static Key TranslateKey(const char* code, const char* key);

    // Browser callbacks (html5.h), public so the file's trampolines reach them.
    void OnTouch(int eventType, int count, const long* ids, const long* xs, const long* ys, const int* changed);
    void OnMouse(int eventType, int button, long x, long y);
    void OnWheel(double dx, double dy);
    bool OnKey(bool pressed, bool repeat, bool shift, const char* code, const char* key);
    void OnOrientation(double alpha, double beta, double gamma);
    void OnMotion(double ax, double ay, double az, double rateAlpha, double rateBeta, double rateGamma, bool hasAcceleration,
                  bool hasRotationRate);
    void OnVisibility(bool hidden);
    void OnBlur();

private:
    Vec2 ToPixels(long cssX, long cssY) const;
    int FingerSlot(long browserId, bool allocate);

    std::string canvas_;
    Input& input_;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    double cssWidth_ = 0, cssHeight_ = 0;
    std::array<long, 16> fingers_{}; // browser touch id per finger slot
    std::array<bool, 16> fingerUsed_{};
    bool mouseTouchActive_ = false;
    int mouseTouchId_ = -1;
    bool orientationSeen_ = false;
    Quat attitude_{1, 0, 0, 0};
    bool motionSeen_ = false;
    Vec3 userAcceleration_{0, 0, 0}, rotationRate_{0, 0, 0};
    int joltPending_ = 0;
    bool hidden_ = false, hiddenChanged_ = false;
};

} // namespace vk
