/*
 * Turns events queued between frames into one stable state per frame. Some feeding calls append
 * raw events, others overwrite or sum pointer values, and sensor, stick and screen readings are
 * stored where their getters see them at once. BeginFrame replays the queues in arrival order
 * against the held state of the frame before, derives the down and up edges, and empties them.
 * Touches are the exception: an event that would hide a phase stays queued for the next frame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace vk {

Input::Input()
{
    touches_.reserve(10);
    queuedTouches_.reserve(32);
    carriedTouches_.reserve(32);
    queuedKeys_.reserve(16);
}

void Input::QueueTouch(int fingerId, TouchPhase phase, Vec2 position)
{
    queuedTouches_.push_back(RawTouch{fingerId, phase, position});
}

void Input::QueueKey(Key key, bool pressed)
{
    if (key != Key::None && key != Key::Count)
        queuedKeys_.push_back(RawKey{key, pressed});
}

void Input::QueuePadButton(PadButton button, bool pressed)
{
    if (button != PadButton::Count)
        queuedPad_.push_back(RawPad{button, pressed});
}

void Input::SetPadSticks(Vec2 left, Vec2 right)
{
    // A stick with a NaN or infinite axis reads as centred instead of keeping its last value,
    // unlike the motion sensors below.
    auto valid = [](Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y) ? glm::clamp(v, Vec2(-1, -1), Vec2(1, 1)) : Vec2(0, 0); };
    leftStick_ = valid(left);
    rightStick_ = valid(right);
}

void Input::QueueMouseMove(Vec2 position) { queuedMousePosition_ = position; }

void Input::QueueMouseMotion(Vec2 delta)
{
    if (std::isfinite(delta.x) && std::isfinite(delta.y))
        queuedMouseMotion_ += delta;
}

void Input::QueueMouseButton(int button, bool pressed)
{
    if (ButtonValid(button))
        queuedButtons_.push_back(RawButton{button, pressed});
}

void Input::WarpMouse(Vec2 position)
{
    // Setting both positions makes their difference zero in the next BeginFrame; writing only the
    // queued one would show the jump as pointer movement.
    queuedMousePosition_ = position;
    mousePosition_ = position;
}

float Input::GetAxis(std::string_view name) const
{
    if (name == "Mouse X")
        return mouseDelta_.x * mouseAxisScale_;
    if (name == "Mouse Y")
        return mouseDelta_.y * mouseAxisScale_;
    if (name == "Mouse ScrollWheel")
        return scrollDelta_.y;
    return 0;
}

void Input::QueueScroll(Vec2 delta) { queuedScroll_ += delta; }

namespace {
bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

void Input::SetUserAcceleration(Vec3 userAcceleration)
{
    if (IsFinite(userAcceleration))
        userAcceleration_ = userAcceleration;
}

void Input::SetAccelerometer(bool available, Vec3 acceleration)
{
    accelerometerAvailable_ = available;
    if (IsFinite(acceleration))
        acceleration_ = acceleration;
}

void Input::SetGyro(bool available, Quat attitude, Vec3 rotationRate, Vec3 userAcceleration, Vec3 gravity)
{
    gyroAvailable_ = available;
    // Losing the gyroscope also clears the enabled flag, and its return does not set it again:
    // SetGyroEnabled has to be called once more.
    if (!available)
        gyroEnabled_ = false;
    // A sensor glitch (non-finite reading) keeps the last good values.
    const bool finite = std::isfinite(attitude.w) && std::isfinite(attitude.x) && std::isfinite(attitude.y) &&
                        std::isfinite(attitude.z) && glm::length(glm::vec4(attitude.x, attitude.y, attitude.z, attitude.w)) > 1e-6f;
    // The length test above rejects an all-zero quaternion, which has no direction to normalise.
    if (finite)
        attitude_ = math::Normalized(attitude);
    auto finiteVec = [](Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    if (finiteVec(rotationRate))
        rotationRate_ = rotationRate;
    if (finiteVec(userAcceleration))
        userAcceleration_ = userAcceleration;
    if (finiteVec(gravity))
        gravity_ = gravity;
}

void Input::SetGyroAvailable(bool available)
{
    gyroAvailable_ = available;
    if (!available)
        gyroEnabled_ = false;
}

void Input::SetScreen(int width, int height, Rect safeArea)
{
    screenWidth_ = std::max(0, width);
    screenHeight_ = std::max(0, height);
    safeArea_ = safeArea;
}

// Queues releases instead of clearing the state, so that BeginFrame still reports the up edges and
// shows the touches as Canceled.
void Input::ReleaseAll()
{
    for (size_t k = 0; k < KeyCount; ++k)
        if (held_[k])
            queuedKeys_.push_back(RawKey{static_cast<Key>(k), false});
    for (int b = 0; b < 3; ++b)
        if (buttonHeld_[static_cast<size_t>(b)])
            queuedButtons_.push_back(RawButton{b, false});
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            queuedTouches_.push_back(RawTouch{t.fingerId, TouchPhase::Canceled, t.position});
    for (size_t b = 0; b < PadCount; ++b)
        if (padHeld_[b])
            queuedPad_.push_back(RawPad{static_cast<PadButton>(b), false});
}

void Input::BeginFrame(Scene&)
{
    // The notified size starts at -1 and SetScreen stores nothing below 0, so the first frame
    // raises the event whatever the size.
    screenChangedThisFrame_ = screenWidth_ != notifiedWidth_ || screenHeight_ != notifiedHeight_ || safeArea_ != notifiedSafeArea_;
    if (screenChangedThisFrame_) {
        notifiedWidth_ = screenWidth_;
        notifiedHeight_ = screenHeight_;
        notifiedSafeArea_ = safeArea_;
        // Raised before the queues are read, so listeners get the new screen size but still see
        // last frame's keys and touches.
        screenChanged.Invoke(screenWidth_, screenHeight_, safeArea_);
    }

    down_.fill(false);
    up_.fill(false);
    // Edges gather over the whole queue: a key pressed and released between two frames ends with
    // down and up both true and held false. A repeated press of a held key gives no second down.
    for (const RawKey& k : queuedKeys_) {
        const size_t i = Index(k.key);
        if (k.pressed && !held_[i])
            down_[i] = true;
        if (!k.pressed && held_[i])
            up_[i] = true;
        held_[i] = k.pressed;
    }
    queuedKeys_.clear();

    padDown_.fill(false);
    padUp_.fill(false);
    for (const RawPad& p : queuedPad_) {
        const size_t i = PadIndex(p.button);
        if (p.pressed && !padHeld_[i])
            padDown_[i] = true;
        if (!p.pressed && padHeld_[i])
            padUp_[i] = true;
        padHeld_[i] = p.pressed;
    }
    queuedPad_.clear();

    buttonDown_.fill(false);
    buttonUp_.fill(false);
    for (const RawButton& b : queuedButtons_) {
        const size_t i = static_cast<size_t>(b.button);
        if (b.pressed && !buttonHeld_[i])
            buttonDown_[i] = true;
        if (!b.pressed && buttonHeld_[i])
            buttonUp_[i] = true;
        buttonHeld_[i] = b.pressed;
    }
    queuedButtons_.clear();

    mouseMotion_ = queuedMouseMotion_;
    queuedMouseMotion_ = {0, 0};
    // mousePosition_ still holds last frame's value here, so it may be overwritten only after this
    // line. Moving from x 100 to 130 with a captured motion of 5 gives 35.
    mouseDelta_ = queuedMousePosition_ - mousePosition_ + mouseMotion_;
    mousePosition_ = queuedMousePosition_;
    scrollDelta_ = queuedScroll_;
    queuedScroll_ = {0, 0};

    // Touches that ended last frame are gone; the rest are stationary unless an event moves them.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    // A finger that begins and ends between two frames (a quick tap) must still be seen as Began for one
    // frame, and a finger that ends and touches again must be seen as Ended: the change that would hide
    // a phase, and everything after it for that finger, waits for the next frame.
    carriedTouches_.clear();
    for (const RawTouch& raw : queuedTouches_) {
        // Once one event of a finger is held over, its later ones must follow, or they would be
        // applied ahead of it.
        const bool carried = std::any_of(carriedTouches_.begin(), carriedTouches_.end(),
                                         [&](const RawTouch& c) { return c.fingerId == raw.fingerId; });
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == raw.fingerId; });
        const bool ending = raw.phase == TouchPhase::Ended || raw.phase == TouchPhase::Canceled;
        // With Began and Ended queued together, this frame applies Began and carries Ended. By the
        // next frame the touch has become Stationary, so Ended goes through, and the frame after
        // that erases it.
        const bool hides = it != touches_.end() &&
                           ((ending && it->phase == TouchPhase::Began) ||
                            (raw.phase == TouchPhase::Began &&
                             (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled)));
        if (carried || hides) {
            carriedTouches_.push_back(raw);
            continue;
        }
        if (raw.phase == TouchPhase::Began) {
            if (it == touches_.end()) {
                touches_.push_back(Touch{raw.fingerId, TouchPhase::Began, raw.position, {0, 0}});
            } else {
                it->phase = TouchPhase::Began;
                it->position = raw.position;
                it->deltaPosition = {0, 0};
            }
            continue;
        }
        if (it == touches_.end())
            continue; // a move or end of a finger we never saw begin
        // The delta accumulates: moves of 4 and then 6 pixels in one frame give 10.
        it->deltaPosition += raw.position - it->position;
        it->position = raw.position;
        // A finger that begins and moves in the same frame stays Began, with the movement already
        // in its position and delta.
        if (ending)
            it->phase = raw.phase;
        else if (it->phase != TouchPhase::Began)
            it->phase = TouchPhase::Moved;
    }
    // Held-over events become the head of the next queue, ahead of whatever arrives later, which
    // keeps each finger's order. The old queue becomes the scratch list, cleared before its next
    // use.
    queuedTouches_.swap(carriedTouches_);
}

} // namespace vk
