#include "engine/input/SdlInputSource.h"

#include "engine/core/Log.h"
#include "engine/input/PortraitArea.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace vk {

namespace {

// A NaN let through once would stay in the running gravity estimate for good, because each new
// estimate is mixed from the last.
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

SdlInputSource::SdlInputSource(SDL_Window* window) : window_(window)
{
    // The mouse becomes a touch here, consistently; SDL's own translations in either direction would
    // deliver every press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    // After a failure both sensor pointers stay null and sensorSubsystem_ stays false, so the
    // destructor does not quit a subsystem that was never started here.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
        Log::Warning("Input", std::string("Sensors unavailable: ") + SDL_GetError());
        return;
    }
    sensorSubsystem_ = true;
    const int count = SDL_NumSensors();
    for (int i = 0; i < count; ++i) {
        const SDL_SensorType type = SDL_SensorGetDeviceType(i);
        // The test is on the pointer, so when opening one device fails, a later device of the same
        // type still gets its turn.
        if (type == SDL_SENSOR_GYRO && !gyro_)
            gyro_ = SDL_SensorOpen(i);
        else if (type == SDL_SENSOR_ACCEL && !accel_)
            accel_ = SDL_SensorOpen(i);
    }
}

SdlInputSource::~SdlInputSource()
{
    // Sensors are closed before the subsystem that opened them is shut down.
    if (gyro_)
        SDL_SensorClose(gyro_);
    if (accel_)
        SDL_SensorClose(accel_);
    if (sensorSubsystem_)
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

bool SdlInputSource::Pump(Input& input)
{
    bool quit = false;
    ApplyPointerCapture(input);
    SDL_Event event;
    // Feed stands on the left of the || so that events after a quit request are still delivered;
    // the other way round, short-circuiting would skip them.
    while (SDL_PollEvent(&event))
        quit = Feed(input, event) || quit;
    Update(input);
    return quit;
}

Key SdlInputSource::TranslateKey(std::int32_t code)
{
    // The three range tests rely on Key listing its letters, digits and function keys in the same
    // unbroken order as SDL: SDLK_c is SDLK_a + 2 and becomes Key::A + 2.
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_VOLUMEUP: return Key::VolumeUp;
    case SDLK_VOLUMEDOWN: return Key::VolumeDown;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    default: return Key::None;
    }
}

Vec2 SdlInputSource::WindowToPixels(float x, float y) const
{
    // Both stay 0 without a window, and the scales then fall back to 1.
    int w = 0, h = 0;
    if (window_)
        SDL_GetWindowSize(window_, &w, &h);
    const float sx = w > 0 ? float(pixelWidth_) / float(w) : 1.0f;
    const float sy = h > 0 ? float(pixelHeight_) / float(h) : 1.0f;
    // SDL counts y down from the top, the game up from the bottom. In a window 1000 high with a
    // drawable 2000 high, y = 250 becomes 2000 - 500 = 1500, less the area's bottom edge.
    return {x * sx - area_.x, float(pixelHeight_) - y * sy - area_.y};
}

Vec2 SdlInputSource::PixelsToWindow(Vec2 p) const
{
    int w = 0, h = 0;
    if (window_)
        SDL_GetWindowSize(window_, &w, &h);
    const float sx = pixelWidth_ > 0 ? float(w) / float(pixelWidth_) : 1.0f;
    const float sy = pixelHeight_ > 0 ? float(h) / float(pixelHeight_) : 1.0f;
    // Undoes WindowToPixels in reverse order, corner first, then flip and scale: with the same
    // sizes 1500 goes back to (2000 - 1500) * 0.5 = 250.
    return {(p.x + area_.x) * sx, (float(pixelHeight_) - (p.y + area_.y)) * sy};
}

void SdlInputSource::ApplyPointerCapture(Input& input)
{
    const bool wanted = input.pointerCaptured();
    // Going on only when the state changes keeps the warps below from running every frame.
    if (wanted == captured_ || !window_)
        return;
    // WindowCentre and PixelsToWindow use the stored area, which has to match the window as it is
    // now.
    UpdateScreen(input);
    if (wanted) {
        if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) {
            Log::Warning("Input", std::string("Cannot capture the pointer: ") + SDL_GetError());
            return; // tried again next frame; the pointer stays free meanwhile
        }
        captured_ = true;
        // A touch already down (the swipe that turned the gun) goes on from where it is.
        if (!mouseTouchActive_)
            capturedTouch_ = WindowCentre();
        input.WarpMouse(WindowCentre());
        return;
    }
    SDL_SetRelativeMouseMode(SDL_FALSE);
    captured_ = false;
    const Vec2 at = PixelsToWindow(mouseTouchActive_ ? capturedTouch_ : WindowCentre());
    SDL_WarpMouseInWindow(window_, int(std::lround(at.x)), int(std::lround(at.y)));
    // The cursor's first position after the warp is where it is, not a movement.
    mouseSeen_ = false;
}

int SdlInputSource::FingerSlot(std::int64_t sdlFinger, bool allocate)
{
    // A finger keeps its id from touch-down to lift.
    if (auto it = fingers_.find(sdlFinger); it != fingers_.end())
        return it->second;
    // Motion or lift of a finger that was never given an id, such as one that went down on the
    // margin, yields -1, and Feed drops the event.
    if (!allocate)
        return -1;
    // Lowest id not in use, as phones number their fingers.
    for (int id = 0;; ++id) {
        // The mouse's touch is not listed in fingers_, so its id is checked separately. With ids 0
        // and 1 in use the next finger gets 2; once 0 lifts, the next one gets 0 again.
        const bool used = id == mouseTouchId_ ||
                          std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; });
        if (!used) {
            fingers_[sdlFinger] = id;
            return id;
        }
    }
}

void SdlInputSource::FeedPadPointer(Input& input, const SDL_Event& event)
{
    if (event.type != SDL_CONTROLLERBUTTONDOWN && event.type != SDL_CONTROLLERBUTTONUP)
        return;
    const bool pressed = event.type == SDL_CONTROLLERBUTTONDOWN;
    switch (SdlGamepad::TranslateButton(event.cbutton.button)) {
    case PadButton::A: {
        // The left button where the pointer is (a captured one's touch is where its motion took it).
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        // Zero-filling leaves `which` at 0, so Feed does not mistake the click for one made from a
        // touch.
        SDL_Event click{};
        click.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        click.button.button = SDL_BUTTON_LEFT;
        click.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
        click.button.x = x;
        click.button.y = y;
        // Going through Feed gives the press the same margin test, button state and touch as a
        // real click.
        Feed(input, click);
        break;
    }
    case PadButton::Start: input.QueueKey(Key::Escape, pressed); break;
    case PadButton::DpadUp:
        // Only the press scrolls; acting on the release as well would turn the wheel twice.
        if (pressed)
            input.QueueScroll({0, 1});
        break;
    case PadButton::DpadDown:
        if (pressed)
            input.QueueScroll({0, -1});
        break;
    default: break;
    }
}

void SdlInputSource::MovePointerByStick(const Input& input, float dt)
{
    const Vec2 stick = input.leftStick();
    if (captured_ || !window_ || (stick.x == 0 && stick.y == 0)) {
        // A negative x means that no place is carried, so the next push starts from where the
        // cursor really is.
        stickPointer_ = {-1, -1};
        return;
    }
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetMouseState(&x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    // Whole-pixel warps would lose a slow push's fractions: the place is carried between frames.
    if (stickPointer_.x < 0 || std::abs(stickPointer_.x - float(x)) > 1.5f || std::abs(stickPointer_.y - float(y)) > 1.5f)
        stickPointer_ = {float(x), float(y)};
    // The area is measured in drawable pixels but the cursor moves in window units. An area 1920
    // pixels high in a 1920-pixel drawable and a 960-unit window counts as 960, so a full push
    // covers 0.8 * 960 / 60 = 12.8 units in a sixtieth of a second.
    const float areaHeight = pixelHeight_ > 0 ? area_.height * float(h) / float(pixelHeight_) : float(h);
    const float speed = StickPointerSpeed * areaHeight * dt;
    // The stick's y points up and the window's down, hence the minus sign.
    stickPointer_ = glm::clamp(stickPointer_ + Vec2(stick.x, -stick.y) * speed, Vec2(0, 0), Vec2(float(w - 1), float(h - 1)));
    // Rounding shifts the cursor by at most half a unit from the carried place, well within the
    // 1.5 tolerated above; a larger gap means something else moved it, and the carried place is
    // dropped.
    SDL_WarpMouseInWindow(window_, int(std::lround(stickPointer_.x)), int(std::lround(stickPointer_.y)));
}

bool SdlInputSource::Feed(Input& input, const SDL_Event& event)
{
    // The controller gets the first look at each event; what it takes does not reach the switch
    // below and cannot ask to quit.
    if (gamepad_.Feed(input, event)) {
        FeedPadPointer(input, event);
        return false;
    }
    switch (event.type) {
    case SDL_QUIT: return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Releases may go to another window once focus is gone, so everything held is let go
            // now. With fingers_ empty, later motion of a finger still down finds no id and is
            // ignored.
            input.ReleaseAll();
            fingers_.clear();
            mouseTouchActive_ = false;
            mouseTouchId_ = -1;
            ignoredButtons_ = 0;
            break;
        case SDL_WINDOWEVENT_ENTER: mouseSeen_ = false; break;
        case SDL_WINDOWEVENT_LEAVE: input.SetMousePresent(false); break;
        default: break;
        }
        // Every window event leads here; the call returns early when the size has not changed.
        UpdateScreen(input);
        return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Repeats of a held key would otherwise count as new presses.
        if (event.key.repeat)
            return false;
        const bool pressed = event.type == SDL_KEYDOWN;
        const Key key = TranslateKey(event.key.keysym.sym);
        input.QueueKey(key, pressed);
        if (pressed && key == Key::J && !accel_)
            joltPending_ = (event.key.keysym.mod & KMOD_SHIFT) ? -1 : 1;
        return false;
    }
    case SDL_MOUSEMOTION: {
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return false;
        if (captured_) {
            // WindowToPixels converts positions, so subtracting the converted origin cancels its
            // offsets and leaves scale and flip: at scale 2 a motion of (3, 2) becomes (6, -4).
            const Vec2 origin = WindowToPixels(0, 0);
            const Vec2 motion = WindowToPixels(float(event.motion.xrel), float(event.motion.yrel)) - origin;
            // With the button down the pointer is the finger: its movement is a swipe, not aiming.
            if (mouseTouchActive_) {
                // Relative motion has no bounds of its own, so the touch is held inside the game
                // area.
                capturedTouch_ = glm::clamp(capturedTouch_ + motion, Vec2(0, 0), Vec2(area_.width, area_.height));
                input.QueueTouch(mouseTouchId_, TouchPhase::Moved, capturedTouch_);
            } else {
                input.QueueMouseMotion(motion);
            }
            return false;
        }
        const Vec2 p = WindowToPixels(float(event.motion.x), float(event.motion.y));
        input.SetMousePresent(true);
        if (!mouseSeen_) {
            // The first position after entering the window is not a movement of the pointer.
            input.WarpMouse(p);
            mouseSeen_ = true;
        } else {
            input.QueueMouseMove(p);
        }
        if (mouseTouchActive_)
            input.QueueTouch(mouseTouchId_, TouchPhase::Moved, p);
        return false;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID)
            return false;
        const bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
        const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                           : event.button.button == SDL_BUTTON_RIGHT ? 1
                           : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
        if (button < 0)
            return false;
        // A captured pointer has no position of its own: its touch is where the motion took it.
        const Vec2 p = captured_ ? capturedTouch_ : WindowToPixels(float(event.button.x), float(event.button.y));
        const auto bit = static_cast<std::uint8_t>(1u << button);
        // Input is not told of a press on the margin, so the button is noted and its release can
        // be swallowed too.
        if (pressed && !captured_ && !InArea(p)) {
            ignoredButtons_ |= bit;
            return false;
        }
        // Capture is deliberately not part of this test: a press made on the margin may be
        // released after the pointer has been captured.
        if (!pressed && (ignoredButtons_ & bit) != 0) {
            ignoredButtons_ &= static_cast<std::uint8_t>(~bit);
            return false;
        }
        // A click can arrive before any motion; the pointer is then placed at the click without
        // counting as moved.
        if (!captured_ && !mouseSeen_) {
            input.WarpMouse(p);
            mouseSeen_ = true;
        } else if (!captured_) {
            input.QueueMouseMove(p);
        }
        input.QueueMouseButton(button, pressed);
        // After a focus loss mouseTouchActive_ is already false, so a late release sends no second
        // end for the touch.
        if (button == 0) {
            if (pressed && !mouseTouchActive_) {
                // Cleared first so that an old id of the mouse does not count as in use.
                mouseTouchId_ = -1;
                mouseTouchId_ = FingerSlot(SDL_MOUSE_TOUCHID, true);
                // From here mouseTouchId_ alone holds the id. An entry left in the map would keep
                // the id taken after the button lifts.
                fingers_.erase(SDL_MOUSE_TOUCHID);
                mouseTouchActive_ = true;
                input.QueueTouch(mouseTouchId_, TouchPhase::Began, p);
            } else if (!pressed && mouseTouchActive_) {
                input.QueueTouch(mouseTouchId_, TouchPhase::Ended, p);
                mouseTouchActive_ = false;
                mouseTouchId_ = -1;
                capturedTouch_ = WindowCentre();
            }
        }
        return false;
    }
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID)
            input.QueueScroll({event.wheel.preciseX, event.wheel.preciseY});
        return false;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
            return false;
        // SDL gives finger positions as fractions of the window, so they scale straight by the
        // drawable: y = 0.25 in a height of 2000 becomes 1500 before the area's corner is taken
        // off.
        const Vec2 p{event.tfinger.x * float(pixelWidth_) - area_.x, (1.0f - event.tfinger.y) * float(pixelHeight_) - area_.y};
        const bool down = event.type == SDL_FINGERDOWN;
        // Only the start is tested, so a finger that began inside may slide out and still be
        // followed.
        if (down && !InArea(p))
            return false;
        const int id = FingerSlot(event.tfinger.fingerId, down);
        if (id < 0)
            return false;
        if (down) {
            input.QueueTouch(id, TouchPhase::Began, p);
        } else if (event.type == SDL_FINGERMOTION) {
            input.QueueTouch(id, TouchPhase::Moved, p);
        } else {
            input.QueueTouch(id, TouchPhase::Ended, p);
            // Erased only after the end is queued, which frees the id for the next finger.
            fingers_.erase(event.tfinger.fingerId);
        }
        return false;
    }
    default: return false;
    }
}

void SdlInputSource::UpdateScreen(Input& input)
{
    if (!window_)
        return;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    if (w == pixelWidth_ && h == pixelHeight_)
        return;
    pixelWidth_ = w;
    pixelHeight_ = h;
    area_ = PortraitArea(w, h);
    // SDL 2 reports no display cut-outs: the whole game area is safe.
    input.SetScreen(static_cast<int>(area_.width), static_cast<int>(area_.height));
}

void SdlInputSource::Update(Input& input)
{
    UpdateScreen(input);
    const std::uint64_t now = SDL_GetPerformanceCounter();
    float dt = 0;
    // The first call has no earlier reading to compare with, so its step is 0.
    if (lastCounter_ != 0)
        dt = float(double(now - lastCounter_) / double(SDL_GetPerformanceFrequency()));
    lastCounter_ = now;
    // After a stall of 3 seconds the frame counts as 0.1, which keeps the attitude and the pointer
    // from leaping.
    dt = std::clamp(dt, 0.0f, 0.1f);
    // A device's own motion sensors aim first; a controller's gyroscope stands in without them.
    const bool padAims = !gyro_ && gamepad_.hasGyroscope();
    // UpdateSensors would report the gyroscope as unavailable, so it is skipped while the
    // controller supplies one.
    if (!padAims)
        UpdateSensors(input, dt);
    gamepad_.Update(input, dt, padAims);
    MovePointerByStick(input, dt);
}

void SdlInputSource::UpdateSensors(Input& input, float dt)
{
    float values[3] = {0, 0, 0};
    SDL_SensorUpdate();

    // Proper acceleration in g: at rest it points away from the ground.
    Vec3 proper{0, 0, 0};
    bool haveProper = false;
    if (accel_ && SDL_SensorGetData(accel_, values, 3) == 0) {
        // SDL reports metres per second squared; 9.80665 becomes 1.
        proper = Vec3(values[0], values[1], values[2]) / SDL_STANDARD_GRAVITY;
        // A reading close to zero, as in free fall, has no usable direction for gravity.
        haveProper = Finite(proper) && glm::length(proper) > 1e-3f;
    }

    if (gyro_) {
        // Stays zero when the read fails, so the frame counts as one without rotation.
        Vec3 rate{0, 0, 0};
        if (SDL_SensorGetData(gyro_, values, 3) == 0)
            rate = Vec3(values[0], values[1], values[2]);
        attitude_.Step(rate, haveProper, proper, dt);
        const Vec3 gravity = attitude_.gravity();
        // The accelerometer measures the user's acceleration minus gravity, so adding gravity
        // leaves the user's part: upright at rest, (0, 1, 0) + (0, -1, 0) = 0.
        const Vec3 user = haveProper ? proper + gravity : Vec3{0, 0, 0};
        input.SetGyro(true, attitude_.attitude(), attitude_.rate(), user, gravity);
        if (haveProper)
            input.SetAccelerometer(true, gravity + user);
        return;
    }

    input.SetGyroAvailable(false);
    if (haveProper) {
        // No gyroscope: gravity is the slow part of the reading.
        gravityEstimate_ = glm::mix(gravityEstimate_, -proper, std::clamp(dt * 5.0f, 0.0f, 1.0f));
        // At 60 frames a second the estimate takes 5/60, about 8%, of each new reading: a quick
        // shake stays mostly in `user`, while a lasting tilt passes into gravity.
        const Vec3 user = proper + gravityEstimate_;
        input.SetUserAcceleration(user);
        input.SetAccelerometer(true, gravityEstimate_ + user);
        return;
    }

    // No motion sensors (a desktop): the jolt key stands in for a bump of the device.
    Vec3 user{0, 0, 0};
    if (joltPending_ != 0) {
        user.y = float(joltPending_);
        joltPending_ = 0;
    }
    // Gravity as for a device held upright. An upward jolt makes the sum below (0, 0, 0), a
    // downward one (0, -2, 0).
    const Vec3 gravity{0, -1, 0};
    input.SetUserAcceleration(user);
    input.SetAccelerometer(false, gravity + user);
}

} // namespace vk
