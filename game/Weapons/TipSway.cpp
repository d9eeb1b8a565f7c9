/*
 * Turns the phone's attitude and touch state into a small pitch and yaw offset for the gun's tip.
 * Each Update takes one of three paths: a finger on the aimed gun steers the control angles, the
 * frame in which that hold ends moves them into the sway, and otherwise the sway runs by itself or
 * fades out while the gun is side-on. The published angles are the clamped sum of control and
 * sway. All paths keep the sway's base orientation up to date, because the passive sway derives
 * its turning rate from the change since the last frame.
 */
#include "Weapons/TipSway.h"

#include "Input/SensorInputService.h"
#include "Weapons/WeaponViewRig.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cmath>

namespace velkaro {
namespace {

using vk::math::Clamp;
using vk::math::Clamp01;

// The factor is clamped, so a long frame cannot overshoot: 0.1 s at a smoothing of 15 gives 1.5,
// which lands exactly on b.
vk::Vec2 Lerp2(vk::Vec2 a, vk::Vec2 b, float t) { return a + (b - a) * Clamp01(t); }

void ZeroWhenTiny(vk::Vec2& v)
{
    // Compares the squared length, so the cut-off is 0.001 degrees. A repeated blend towards zero
    // would otherwise only creep closer to it.
    if (glm::dot(v, v) <= 0.000001f)
        v = {0, 0};
}

// Pitch and yaw of a rotation, each in (-180, 180].
vk::Vec2 PitchYaw(const vk::Quat& q)
{
    const vk::Vec3 e = vk::math::EulerAngles(q);
    return {TipSway::NormalizeAngle(e.x), TipSway::NormalizeAngle(e.y)};
}

} // namespace

// Takes off one turn at most, so it expects angles from 0 to 360: 350 becomes -10.
float TipSway::NormalizeAngle(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

float TipSway::ApplyDeadZone(float value, float deadZone)
{
    const float magnitude = std::abs(value);
    if (magnitude <= deadZone)
        return 0;
    // Subtracting the zone keeps the result continuous at its edge: with a zone of 5, 6 gives 1
    // and -8 gives -3.
    return (value < 0 ? -1.0f : 1.0f) * (magnitude - deadZone);
}

bool TipSway::IsTouchHeld() const
{
    vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return false;
    const vk::Input& input = engine->input();
    return input.touchCount() > 0 || input.GetMouseButton(0);
}

void TipSway::Reset(bool clearSway)
{
    tipAdjustActive_ = false;
    tipControlTouchHeld_ = false;
    tipAdjustBase_ = rig_.sensorInput ? rig_.sensorInput->RawOrientation() : vk::math::Identity();
    tipControlAngles_ = {0, 0};
    if (clearSway) {
        tipSwayRestAngles_ = tipSwayAngles_ = tipSwayVelocity_ = {0, 0};
        // An invalid base makes the next Update take the attitude of that moment, so its first
        // turning rate is zero.
        tipSwayBaseValid_ = false;
    }
    tipSwayBaseOrientation_ = tipAdjustBase_;
    tipAdjustAngles_ = tipControlAngles_ + tipSwayAngles_;
}

void TipSway::Update(float frameTime, bool rotated)
{
    const WeaponViewSettings::Tip& s = settings_;
    // Runs on every frame while the feature is off or has no sensor, so no old offset is left when
    // it comes back.
    if (!s.useTiltForSightPitch || !rig_.sensorInput) {
        Reset(true);
        return;
    }
    const vk::Quat o = rig_.sensorInput->RawOrientation();
    // The passive sway divides by this, so it must not be zero.
    const float dt = std::max(frameTime, 0.0001f);
    if (!tipSwayBaseValid_) {
        tipSwayBaseOrientation_ = o;
        tipSwayBaseValid_ = true;
    }
    const bool touchHeld = IsTouchHeld();
    // Latches when a touch is down while the gun is side-on and holds until that touch lifts. A
    // swipe that turns the gun to aim thus stays latched after rotated goes false; the next touch
    // can steer.
    sideOnTouchHeld_ = touchHeld && (sideOnTouchHeld_ || rotated);
    tipControlTouchHeld_ = !rotated && touchHeld && !sideOnTouchHeld_;
    if (tipControlTouchHeld_) {
        // The finger freezes the current attitude as the reference; tilting from there steers the tip.
        if (!tipAdjustActive_) {
            // Only the sway's velocity is cleared. Its angles stay frozen during the hold and the
            // control adds to them, so the tip does not jump when the finger lands.
            tipAdjustActive_ = true;
            tipAdjustBase_ = o;
            tipControlAngles_ = {0, 0};
            tipSwayVelocity_ = {0, 0};
        }
        // The rotation from the reference to the present attitude, expressed in the reference's
        // own frame.
        const vk::Vec2 tilt = PitchYaw(glm::inverse(tipAdjustBase_) * o);
        const vk::Vec2 target{Clamp(tilt.x * s.tiltPitchScale, -s.tiltPitchClamp, s.tiltPitchClamp),
                              Clamp(tilt.y * s.tiltYawScale, -s.tiltYawClamp, s.tiltYawClamp)};
        tipControlAngles_ = s.tiltPitchSmoothing > 0 ? Lerp2(tipControlAngles_, target, dt * s.tiltPitchSmoothing) : target;
        // Followed during the hold so that tilting done under the finger is not read as one sudden
        // turn afterwards.
        tipSwayBaseOrientation_ = o;
    } else if (tipAdjustActive_) {
        // The finger lifted: the adjusted aim is handed to the sway and fades from there.
        tipAdjustActive_ = false;
        // Rest and angle take over the same amount, so the sum is unchanged and the spring has no
        // new pull: control 4 and sway 1 become 0 and 5, subject to ClampSway.
        tipSwayRestAngles_ += tipControlAngles_;
        tipSwayAngles_ += tipControlAngles_;
        tipControlAngles_ = {0, 0};
        tipSwayBaseOrientation_ = o;
        tipSwayBaseValid_ = true;
        ClampSway();
    } else {
        tipControlAngles_ =
            s.tiltPitchSmoothing > 0 ? Lerp2(tipControlAngles_, {0, 0}, dt * s.tiltPitchSmoothing) : vk::Vec2(0);
        if (rotated) {
            tipSwayBaseOrientation_ = o;
            DecaySway(dt, true);
        } else {
            UpdatePassiveSway(o, dt);
        }
    }
    // Control and sway can each be near their limits, so the sum is clamped again; the stored
    // parts are not altered.
    tipAdjustAngles_ = {Clamp(tipControlAngles_.x + tipSwayAngles_.x, -s.tiltPitchClamp, s.tiltPitchClamp),
                        Clamp(tipControlAngles_.y + tipSwayAngles_.y, -s.tiltYawClamp, s.tiltYawClamp)};
}

void TipSway::UpdatePassiveSway(const vk::Quat& o, float dt)
{
    const WeaponViewSettings::Tip& s = settings_;
    if (!s.usePassiveTipSway) {
        tipSwayBaseOrientation_ = o;
        DecaySway(dt, true);
        return;
    }
    // Degrees per second: a change of 0.5 degrees in a 0.02 s frame is a rate of 25.
    const vk::Vec2 rate = PitchYaw(glm::inverse(tipSwayBaseOrientation_) * o) / dt;
    tipSwayBaseOrientation_ = o;

    const float precisionSpeed = std::max(s.tipSwayPrecisionSpeed, 0.0f);
    if (std::abs(rate.x) <= precisionSpeed && std::abs(rate.y) <= precisionSpeed) {
        // Held still: the rest point moves to where the tip is, so the gun settles where it was left.
        const float k = Clamp01(std::max(s.tipSwayPrecisionSettle, 0.0f) * dt);
        tipSwayRestAngles_ = Lerp2(tipSwayRestAngles_, tipSwayAngles_, k);
        tipSwayVelocity_ = Lerp2(tipSwayVelocity_, {0, 0}, k);
        tipSwayAngles_ += tipSwayVelocity_ * dt;
        ClampSway();
        return;
    }
    // Moving: the tip lags the turn like a held mass on a spring and carries part of it as a new rest.
    const vk::Vec2 r{ApplyDeadZone(rate.x, s.tipSwayDeadZone), ApplyDeadZone(rate.y, s.tipSwayDeadZone)};
    // Rate times dt is the angle turned beyond the dead zone, and the carry factor is the share of
    // it that is kept. A rate of 40, a zone of 10, a carry of 0.1 and 0.02 s add 0.06 degrees.
    tipSwayRestAngles_ += r * vk::Vec2(s.tipSwayCarryPitch, s.tipSwayCarryYaw) * dt;
    if (s.tipSwayRestDecay > 0)
        tipSwayRestAngles_ = Lerp2(tipSwayRestAngles_, {0, 0}, s.tipSwayRestDecay * dt);
    // Subtracted, so with a positive impulse setting the tip is pushed against the turn and lags
    // behind it.
    tipSwayVelocity_ -= vk::Vec2(s.tipSwayImpulsePitch, s.tipSwayImpulseYaw) * r * dt;
    // The velocity is updated before the angle that uses it, which keeps a stepped spring steadier
    // than the reverse order. The floors at 0 stop a negative setting from driving the tip away
    // from rest.
    tipSwayVelocity_ += ((tipSwayRestAngles_ - tipSwayAngles_) * std::max(s.tipSwaySpring, 0.0f) -
                         tipSwayVelocity_ * std::max(s.tipSwayDamping, 0.0f)) *
                        dt;
    tipSwayAngles_ += tipSwayVelocity_ * dt;
    ClampSway();
}

void TipSway::DecaySway(float dt, bool clearRestTarget)
{
    // Without smoothing the factor is 1, so everything reaches its target in a single call.
    const float k = settings_.tiltPitchSmoothing > 0 ? Clamp01(settings_.tiltPitchSmoothing * dt) : 1;
    if (clearRestTarget)
        tipSwayRestAngles_ = Lerp2(tipSwayRestAngles_, {0, 0}, k);
    const vk::Vec2 target = clearRestTarget ? vk::Vec2(0) : tipSwayRestAngles_;
    tipSwayAngles_ = Lerp2(tipSwayAngles_, target, k);
    tipSwayVelocity_ = Lerp2(tipSwayVelocity_, {0, 0}, k);
    ZeroWhenTiny(tipSwayRestAngles_);
    ZeroWhenTiny(tipSwayAngles_);
    ZeroWhenTiny(tipSwayVelocity_);
}

void TipSway::ClampSway()
{
    const auto clampAxis = [this](int axis, float limit) {
        const float m = std::max(limit, 0.0f);
        if (m > 0) {
            tipSwayRestAngles_[axis] = Clamp(tipSwayRestAngles_[axis], -m, m);
            tipSwayAngles_[axis] = Clamp(tipSwayAngles_[axis], -m, m);
            // Bleeds off speed while the tip sits at its limit, by a fixed factor per call: 10
            // becomes 6, then 3.6.
            if (std::abs(tipSwayAngles_[axis]) >= m - 0.0001f)
                tipSwayVelocity_[axis] *= 0.6f;
        } else {
            // A limit of zero or less locks the axis at zero.
            tipSwayRestAngles_[axis] = tipSwayAngles_[axis] = tipSwayVelocity_[axis] = 0;
        }
    };
    clampAxis(0, settings_.tipSwayMaxPitch);
    clampAxis(1, settings_.tipSwayMaxYaw);
}

} // namespace velkaro
