/*
 * Feeds browser touch, mouse, wheel, key and sensor events into Input. The constructor registers
 * static callbacks with this object as their user data, and each callback forwards to an On...
 * method. Touches, buttons, keys and scrolling are queued at once, while sensor readings are kept
 * in members until Pump hands them over. Pump also measures the canvas, and ToPixels depends on
 * those sizes, so it should run regularly, before positions matter. Losing focus or becoming
 * hidden drops all presses held here.
 */
#include "engine/input/Html5InputSource.h"

#include "engine/core/Log.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vk {

namespace {

constexpr double StandardGravity = 9.80665;

Html5InputSource* Self(void* userData) { return static_cast<Html5InputSource*>(userData); }

EM_BOOL TouchEvent(int type, const EmscriptenTouchEvent* e, void* userData)
{
    // The fixed arrays hold at most 32 touches; further ones are ignored.
    long ids[32], xs[32], ys[32];
    int changed[32];
    const int count = e->numTouches < 32 ? e->numTouches : 32;
    for (int i = 0; i < count; ++i) {
        ids[i] = e->touches[i].identifier;
        xs[i] = e->touches[i].targetX;
        ys[i] = e->touches[i].targetY;
        changed[i] = e->touches[i].isChanged;
    }
    Self(userData)->OnTouch(type, count, ids, xs, ys, changed);
    // Consuming the event also stops the browser from sending emulated mouse events for the same
    // touch, which OnMouse would turn into a second finger.
    return EM_TRUE;
}

EM_BOOL MouseEvent(int type, const EmscriptenMouseEvent* e, void* userData)
{
    Self(userData)->OnMouse(type, e->button, e->targetX, e->targetY);
    // Presses and releases are consumed, moves are left to the page.
    return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

EM_BOOL WheelEvent(int, const EmscriptenWheelEvent* e, void* userData)
{
    // Pixels or lines, the wheel's turn in notches is about one per 100 pixels.
    const double scale = e->deltaMode == DOM_DELTA_PIXEL ? 0.01 : e->deltaMode == DOM_DELTA_LINE ? 1.0 / 3.0 : 1.0;
    // DOM deltas grow downwards, hence the sign change: 100 pixels or 3 lines down both become -1.
    Self(userData)->OnWheel(e->deltaX * scale, -e->deltaY * scale);
    return EM_TRUE;
}

EM_BOOL KeyEvent(int type, const EmscriptenKeyboardEvent* e, void* userData)
{
    return Self(userData)->OnKey(type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat, e->shiftKey, e->code, e->key);
}

EM_BOOL OrientationEvent(int, const EmscriptenDeviceOrientationEvent* e, void* userData)
{
    Self(userData)->OnOrientation(e->alpha, e->beta, e->gamma);
    return EM_FALSE;
}

EM_BOOL MotionEvent(int, const EmscriptenDeviceMotionEvent* e, void* userData)
{
    Self(userData)->OnMotion(e->accelerationX, e->accelerationY, e->accelerationZ, e->rotationRateAlpha, e->rotationRateBeta,
                             e->rotationRateGamma, (e->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION) != 0,
                             (e->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ROTATION_RATE) != 0);
    return EM_FALSE;
}

EM_BOOL VisibilityEvent(int, const EmscriptenVisibilityChangeEvent* e, void* userData)
{
    Self(userData)->OnVisibility(e->hidden);
    return EM_FALSE;
}

EM_BOOL BlurEvent(int, const EmscriptenFocusEvent*, void* userData)
{
    Self(userData)->OnBlur();
    return EM_FALSE;
}

bool Finite(double a, double b, double c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

} // namespace

// Registers with the address of this object, so it must stay in place until the destructor has
// removed the callbacks.
Html5InputSource::Html5InputSource(Input& input, std::string canvasSelector)
    : canvas_(std::move(canvasSelector)), input_(input)
{
    const char* canvas = canvas_.c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &TouchEvent);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, &TouchEvent);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, &TouchEvent);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, &TouchEvent);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &MouseEvent);
    // Moves and releases outside the canvas still belong to a press that began on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &MouseEvent);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &MouseEvent);
    emscripten_set_wheel_callback(canvas, this, EM_TRUE, &WheelEvent);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &KeyEvent);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &KeyEvent);
    // Success here only means that the browser accepted the callback. Whether a sensor exists is
    // decided by the first real reading in OnOrientation.
    if (emscripten_set_deviceorientation_callback(this, EM_TRUE, &OrientationEvent) != EMSCRIPTEN_RESULT_SUCCESS)
        Log::Info("Input", "No device orientation events: the pointer aims.");
    emscripten_set_devicemotion_callback(this, EM_TRUE, &MotionEvent);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &VisibilityEvent);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &BlurEvent);
    // The event reports only changes, so the starting state is asked for here; it does not raise
    // hiddenChanged_.
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        hidden_ = visibility.hidden;
}

// Passing a null callback unregisters. Each target must match the one used in the constructor, or
// an event could still arrive with a pointer to the destroyed object.
Html5InputSource::~Html5InputSource()
{
    const char* canvas = canvas_.c_str();
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_wheel_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_deviceorientation_callback(nullptr, EM_TRUE, nullptr);
    emscripten_set_devicemotion_callback(nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

// Reading clears the flag. Hiding and showing again between two calls still reports one change,
// although the state is back where it was.
bool Html5InputSource::TakeHiddenChanged()
{
    const bool changed = hiddenChanged_;
    hiddenChanged_ = false;
    return changed;
}

// Scales CSS units to canvas pixels and flips y, so the origin is at the bottom left. On a 400 x
// 300 canvas with 800 x 600 pixels, (100, 50) becomes (200, 500). Until Pump has measured a size
// the scale is 1.
Vec2 Html5InputSource::ToPixels(long cssX, long cssY) const
{
    const double sx = cssWidth_ > 0 ? pixelWidth_ / cssWidth_ : 1.0;
    const double sy = cssHeight_ > 0 ? pixelHeight_ / cssHeight_ : 1.0;
    return {float(cssX * sx), float(pixelHeight_ - cssY * sy)};
}

// Maps a browser's touch identifier, which may be any number, to a small slot index that serves as
// the engine's finger id. Returns -1 for an unknown finger when not allocating, or when no slot is
// free.
int Html5InputSource::FingerSlot(long browserId, bool allocate)
{
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingerUsed_[i] && fingers_[i] == browserId)
            return int(i);
    if (!allocate)
        return -1;
    // Lowest id not in use, as phones number their fingers.
    for (size_t i = 0; i < fingers_.size(); ++i) {
        // The mouse's simulated touch does not set fingerUsed_, so its slot has to be skipped
        // separately.
        if (!fingerUsed_[i] && int(i) != mouseTouchId_) {
            fingerUsed_[i] = true;
            fingers_[i] = browserId;
            return int(i);
        }
    }
    return -1;
}

void Html5InputSource::OnTouch(int eventType, int count, const long* ids, const long* xs, const long* ys, const int* changed)
{
    for (int i = 0; i < count; ++i) {
        // The event lists the other fingers on the screen too; only the changed ones have news.
        if (!changed[i])
            continue;
        const Vec2 p = ToPixels(xs[i], ys[i]);
        const bool began = eventType == EMSCRIPTEN_EVENT_TOUCHSTART;
        // Only a start may claim a slot. Moves and ends of a finger that got none, or that OnBlur
        // has forgotten, are dropped here.
        const int id = FingerSlot(ids[i], began);
        if (id < 0)
            continue;
        switch (eventType) {
        case EMSCRIPTEN_EVENT_TOUCHSTART: input_.QueueTouch(id, TouchPhase::Began, p); break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE: input_.QueueTouch(id, TouchPhase::Moved, p); break;
        default:
            input_.QueueTouch(id, eventType == EMSCRIPTEN_EVENT_TOUCHEND ? TouchPhase::Ended : TouchPhase::Canceled, p);
            // Freed only after the final phase is queued; the next finger to start can then reuse
            // the id.
            fingerUsed_[size_t(id)] = false;
            break;
        }
    }
}

// Reports the mouse as a mouse and, while the left button is held, also as a touch, so code that
// reads touches works with a mouse.
void Html5InputSource::OnMouse(int eventType, int button, long x, long y)
{
    const Vec2 p = ToPixels(x, y);
    input_.SetMousePresent(true);
    // The position goes in before the button, so a press is queued after the place it happened at.
    input_.QueueMouseMove(p);
    if (eventType == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        if (mouseTouchActive_)
            input_.QueueTouch(mouseTouchId_, TouchPhase::Moved, p);
        return;
    }
    // DOM buttons: 0 left, 1 middle, 2 right; the engine's: 0 left, 1 right, 2 middle.
    const int engineButton = button == 0 ? 0 : button == 2 ? 1 : button == 1 ? 2 : -1;
    // Further buttons, such as back and forward, are ignored.
    if (engineButton < 0)
        return;
    const bool pressed = eventType == EMSCRIPTEN_EVENT_MOUSEDOWN;
    input_.QueueMouseButton(engineButton, pressed);
    if (engineButton != 0)
        return;
    // Takes the lowest slot no real finger holds. mouseTouchId_ stays set during the press, which
    // keeps FingerSlot from giving the slot away.
    if (pressed && !mouseTouchActive_) {
        mouseTouchId_ = -1;
        for (int id = 0; id < int(fingers_.size()); ++id) {
            if (!fingerUsed_[size_t(id)]) {
                mouseTouchId_ = id;
                break;
            }
        }
        // With every slot taken the press remains a plain mouse press.
        if (mouseTouchId_ < 0)
            return;
        mouseTouchActive_ = true;
        input_.QueueTouch(mouseTouchId_, TouchPhase::Began, p);
    } else if (!pressed && mouseTouchActive_) {
        input_.QueueTouch(mouseTouchId_, TouchPhase::Ended, p);
        mouseTouchActive_ = false;
        mouseTouchId_ = -1;
    }
}

void Html5InputSource::OnWheel(double dx, double dy) { input_.QueueScroll({float(dx), float(dy)}); }

// Tries the physical key code first, so letters and digits follow the key's position and not the
// keyboard layout. The arithmetic needs A to Z, Num0 to Num9 and F1 to F12 to be consecutive in
// Key. Returns Key::None for anything unknown.
Key Html5InputSource::TranslateKey(const char* code, const char* key)
{
    // The checks run left to right, so a short string stops at its terminator before a later
    // character is read.
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == 0)
        return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == 0)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code[5] - '0'));
    if (code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
        const int n = std::atoi(code + 1);
        // "F12" gives F1 + 11; "F13" is refused and goes on to the table, which has no such name.
        if (n >= 1 && n <= 12)
            return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
    }
    struct Named {
        const char* name;
        Key key;
    };
    static constexpr Named named[] = {
        {"Escape", Key::Escape},     {"Space", Key::Space},        {"Enter", Key::Return},
        {"NumpadEnter", Key::Return}, {"PageUp", Key::PageUp},      {"PageDown", Key::PageDown},
        {"AudioVolumeUp", Key::VolumeUp}, {"AudioVolumeDown", Key::VolumeDown}, {"VolumeUp", Key::VolumeUp},
        {"VolumeDown", Key::VolumeDown}, {"ArrowUp", Key::Up},      {"ArrowDown", Key::Down},
        {"ArrowLeft", Key::Left},    {"ArrowRight", Key::Right},   {"Tab", Key::Tab},
        {"Backspace", Key::Backspace}, {"ShiftLeft", Key::LeftShift}, {"ShiftRight", Key::RightShift},
        {"GoBack", Key::Escape},     {"BrowserBack", Key::Escape}};
    // Phones often leave the code empty and say only the key's meaning.
    for (const char* name : {code, key})
        for (const Named& n : named)
            if (std::strcmp(name, n.name) == 0)
                return n.key;
    return Key::None;
}

// Returns whether the browser should be kept from acting on the key; unknown keys are left to it.
bool Html5InputSource::OnKey(bool pressed, bool repeat, bool shift, const char* code, const char* key)
{
    const Key k = TranslateKey(code, key);
    if (k == Key::None)
        return false;
    // Repeats of a held key are not queued but still get the return value below, so holding Space
    // does not scroll the page.
    if (!repeat) {
        input_.QueueKey(k, pressed);
        // Without a motion sensor J stands in for a shake, upwards or with Shift downwards. The
        // next Pump without orientation readings uses it up.
        if (pressed && k == Key::J && !motionSeen_)
            joltPending_ = shift ? -1 : 1;
    }
    // The game's keys do not scroll the page or reach the browser's own shortcuts.
    return k != Key::Tab && !(k >= Key::F1 && k <= Key::F12);
}

void Html5InputSource::OnOrientation(double alpha, double beta, double gamma)
{
    if (!Finite(alpha, beta, gamma))
        return;
    // Browsers without sensors may send one event whose angles are all null (read as 0 here); that is
    // no reading. A real sensor practically never reports exactly 0, 0, 0.
    if (!orientationSeen_ && alpha == 0 && beta == 0 && gamma == 0)
        return;
    const float rad = float(M_PI / 180.0);
    // Turns about z, then the turned x, then the turned y, the order in which browsers define
    // these angles. The result takes device vectors to the earth's frame; swapping factors would
    // give another attitude.
    attitude_ = glm::angleAxis(float(alpha) * rad, Vec3(0, 0, 1)) * glm::angleAxis(float(beta) * rad, Vec3(1, 0, 0)) *
                glm::angleAxis(float(gamma) * rad, Vec3(0, 1, 0));
    if (!orientationSeen_)
        Log::Info("Input", "Device orientation found: the phone aims.");
    // From here on Pump uses the sensor, and a reading of exactly 0, 0, 0 is accepted.
    orientationSeen_ = true;
}

// Acceleration and rotation rate are taken independently, and a missing or non-finite one leaves
// its last value in place.
void Html5InputSource::OnMotion(double ax, double ay, double az, double rateAlpha, double rateBeta, double rateGamma,
                                bool hasAcceleration, bool hasRotationRate)
{
    if (hasAcceleration && Finite(ax, ay, az)) {
        // From metres per second squared to g: 9.80665 becomes 1.
        userAcceleration_ = Vec3(float(ax / StandardGravity), float(ay / StandardGravity), float(az / StandardGravity));
        motionSeen_ = true;
    }
    if (hasRotationRate && Finite(rateAlpha, rateBeta, rateGamma)) {
        // alpha turns about z, beta about x, gamma about y, in degrees per second.
        const float rad = float(M_PI / 180.0);
        // Reordered to x, y, z; a beta rate of 90 degrees per second becomes about 1.57 in x.
        rotationRate_ = Vec3(float(rateBeta) * rad, float(rateGamma) * rad, float(rateAlpha) * rad);
    }
}

void Html5InputSource::OnVisibility(bool hidden)
{
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    hiddenChanged_ = true;
    // Releases may not reach a hidden page, so keys and fingers would otherwise seem held on
    // return.
    if (hidden)
        OnBlur();
}

// Forgets fingers and the mouse touch along with Input's own state. A later end of such a press
// then finds no slot or active touch and queues no second touch end.
void Html5InputSource::OnBlur()
{
    input_.ReleaseAll();
    fingerUsed_.fill(false);
    mouseTouchActive_ = false;
    mouseTouchId_ = -1;
}

void Html5InputSource::Pump()
{
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    // 400 x 300 CSS units at ratio 2 give 800 x 600 pixels. At least 1 keeps a collapsed canvas
    // from having size zero.
    const int w = std::max(1, int(std::lround(cssW * ratio))), h = std::max(1, int(std::lround(cssH * ratio)));
    cssWidth_ = cssW;
    cssHeight_ = cssH;
    // Setting the canvas size clears its contents even when the size is the same, so it is done
    // only on a change.
    if (w != pixelWidth_ || h != pixelHeight_) {
        pixelWidth_ = w;
        pixelHeight_ = h;
        emscripten_set_canvas_element_size(canvas_.c_str(), w, h);
        input_.SetScreen(w, h);
        input_.SetDpi(float(96.0 * ratio));
    }

    if (orientationSeen_) {
        // The sensors report in the device's frame; the picture may be turned on the screen.
        EmscriptenOrientationChangeEvent screen;
        float screenAngle = 0;
        if (emscripten_get_orientation_status(&screen) == EMSCRIPTEN_RESULT_SUCCESS)
            screenAngle = float(screen.orientationAngle);
        // Multiplied on the right, the turn applies about the device's own z axis and takes out
        // the screen's rotation. If the angle cannot be read it stays 0.
        const Quat attitude = attitude_ * glm::angleAxis(-screenAngle * float(M_PI / 180.0), Vec3(0, 0, 1));
        // World down seen from the device: with an identity attitude, lying flat, it is (0, 0,
        // -1).
        const Vec3 gravity = glm::conjugate(attitude) * Vec3(0, 0, -1);
        input_.SetGyro(true, attitude, rotationRate_, motionSeen_ ? userAcceleration_ : Vec3(0, 0, 0), gravity);
        input_.SetAccelerometer(motionSeen_, gravity + userAcceleration_);
        return;
    }
    input_.SetGyroAvailable(false);
    // Without orientation the device is taken to be held upright, with gravity along -y.
    if (motionSeen_) {
        input_.SetUserAcceleration(userAcceleration_);
        input_.SetAccelerometer(true, Vec3(0, -1, 0) + userAcceleration_);
        return;
    }
    // A pending jolt lasts for one call. J cancels gravity in the reading, giving (0, 0, 0), and
    // Shift with J doubles it to (0, -2, 0).
    Vec3 user{0, 0, 0};
    if (joltPending_ != 0) {
        user.y = float(joltPending_);
        joltPending_ = 0;
    }
    input_.SetUserAcceleration(user);
    input_.SetAccelerometer(false, Vec3(0, -1, 0) + user);
}

} // namespace vk
