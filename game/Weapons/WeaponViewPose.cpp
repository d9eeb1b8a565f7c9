// WeaponView's per-frame pose: sight alignment retries, the forward-push scale, the wrist's tip
// adjust and passive sway, and the mount's pose with its recoil return.
#include "Input/RangeGestureInput.h"
#include "Input/SensorInputService.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace velkaro {
namespace {

using vk::math::Clamp;
using vk::math::Clamp01;

// Clamping the weight means a long frame, where dt times the smoothing speed exceeds 1, lands on b
// instead of overshooting it.
vk::Vec2 Lerp2(vk::Vec2 a, vk::Vec2 b, float t) { return a + (b - a) * Clamp01(t); }

void ZeroWhenTiny(vk::Vec2& v)
{
    if (glm::dot(v, v) <= 0.000001f)
        v = {0, 0};
}

// Pitch and yaw of a rotation, each in (-180, 180].
vk::Vec2 PitchYaw(const vk::Quat& q)
{
    const vk::Vec3 e = vk::math::EulerAngles(q);
    return {WeaponView::NormalizeAngle(e.x), WeaponView::NormalizeAngle(e.y)};
}

} // namespace

// The order matters. Last frame's swing comes off first, so that sight alignment and the smoothing
// in UpdateMountPose start from the held pose; left on, the kick would be blended into it.
// UpdateTipAdjustState steps recoilSwing and writes tipAdjustAngles before UpdateMountPose and
// ApplyMountSwing read them, and the swing goes back on after the held pose is final.
void WeaponView::LateUpdate()
{
    const float dt = time().deltaTime;
    RemoveMountSwing();
    if (WeaponState* seated = weaponState.Get(); seated && seated->HasMagazine() && insertedMagazine &&
                                                 insertedMagazine->activeSelf() && !IsIntegratedMagazineVisual() &&
                                                 insertedMagazineFull != WantsFullMagazine())
        EnsureMagazineVisual();
    // Tried again each frame until ironSightsAligned is set. The mount defaults are captured only
    // after an attempt that succeeds, while the mount is still free of swing.
    if (!ironSightsAligned && AlignIronSights())
        CaptureMountDefaults();
    UpdateDistanceScale(dt);

    bool rotated = false;
    WeaponState* state = weaponState.Get();
    const bool needsManipulation =
        state && (state->NeedsRack() || state->IsEmpty() || !state->HasMagazine() || state->IsSlideLocked());
    // A weapon that needs handling is forced side-on, and the gesture input is told so that its
    // own state agrees. Otherwise the gesture input decides, and with none present the gun stays
    // upright.
    if (allowAutoOperationPose && (needsManipulation || manualSlideActive)) {
        rotated = true;
        if (RangeGestureInput* gestures = gestureInput.Get())
            gestures->SetGunRotated(true, true);
    } else if (RangeGestureInput* gestures = gestureInput.Get())
        rotated = gestures->IsGunRotated();
    // A recenter is ignored side-on, since the sights are not on the line of sight then.
    if (const RangeGestureInput* gestures = gestureInput.Get(); gestures && gestures->RecenterTriggered() && !rotated)
        ResetSightPicture();

    UpdateTipAdjustState(dt, rotated);
    UpdateSlideFollow(rotated);
    UpdateMagazineDrag(rotated);
    EnsureStagedMagazine();
    UpdateMountPose(dt, rotated);
    ApplyMountSwing();
    SyncHammerFromState();
    ApplyHammerOverride();
}

// Factor for the mount offsets, so that they shrink or grow with the usable screen height. With a
// reference of 1000, a safe height of 800 gives 0.8, then held within the configured limits.
float WeaponView::GetPoseScale() const
{
    const vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return 1;
    const vk::Input& input = const_cast<vk::Engine*>(engine)->input();
    const float safeHeight = input.safeArea().height;
    // Without a usable screen size the offsets stay unscaled; a zero height would otherwise be
    // clamped to the smallest scale.
    if (input.screenHeight() <= 0 || safeHeight <= 0)
        return 1;
    return Clamp(safeHeight / poseScaleReferenceHeight, poseOffsetScaleMin, poseOffsetScaleMax);
}

bool WeaponView::IsTouchHeld() const
{
    vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return false;
    const vk::Input& input = engine->input();
    return input.touchCount() > 0 || input.GetMouseButton(0);
}

// Eases the gun's scale towards the base scale times a factor taken from forward acceleration.
// With distanceScaleFactor at 0.1, a reading of 0.5 aims for 1.05, limited by distanceScaleRange.
// Without an engine the reading is 0 and the factor 1, subject to the same range.
void WeaponView::UpdateDistanceScale(float dt)
{
    vk::SceneObject* gun = gunRoot.Get();
    if (!gun)
        return;
    if (debugSightAdjustActive) {
        gun->transform().SetLocalScale(baseGunScale);
        return;
    }
    float a = 0;
    if (vk::Engine* engine = vk::Engine::Current()) {
        const vk::Input& input = engine->input();
        a = input.gyroEnabled() ? input.userAcceleration().z : input.acceleration().z;
    }
    const float f = Clamp(1 + Clamp(a, -1.0f, 1.0f) * distanceScaleFactor, distanceScaleRange.x, distanceScaleRange.y);
    // The goal is built from baseGunScale, not from the current scale, so the factor does not
    // compound from frame to frame.
    gun->transform().SetLocalScale(
        vk::math::Lerp(gun->transform().localScale(), baseGunScale * f, Clamp01(dt * distanceScaleSmoothing)));
}

void WeaponView::ResetSightPicture()
{
    // The aim has just been recentered: whatever the wrist, the sway and the kick left on the gun goes,
    // and the sights line up on the new line of sight at once instead of drifting back to it.
    ResetTipAdjustState(true);
    // The velocity is cleared with the angles; SmoothDamp would otherwise carry the leftover speed
    // on and push the mount off zero again.
    recoilMountEuler = recoilMountVelocity = {0, 0, 0};
    recoilSwing.Reset();
    RealignIronSights();
}

// ---- tip adjust and sway ----

void WeaponView::ResetTipAdjustState(bool clearSway)
{
    tipAdjustActive = false;
    tipControlTouchHeld = false;
    tipAdjustBase = sensorInput ? sensorInput->RawOrientation() : vk::math::Identity();
    tipControlAngles = {0, 0};
    if (clearSway) {
        tipSwayRestAngles = tipSwayAngles = tipSwayVelocity = {0, 0};
        // Makes the next update take the sensor's attitude as its base, so the first measured turn
        // rate is zero instead of a jump.
        tipSwayBaseValid = false;
    }
    tipSwayBaseOrientation = tipAdjustBase;
    tipAdjustAngles = tipControlAngles + tipSwayAngles;
}

// Chooses between three cases: a finger steering the tip, the frame in which it stops steering,
// and no steering, where the sway runs or, side-on, decays. The result is the clamped sum in
// tipAdjustAngles, which UpdateMountPose reads.
void WeaponView::UpdateTipAdjustState(float frameTime, bool rotated)
{
    // The recoil swing is the hand's, not the wrist's tilt control: it runs with or without a sensor.
    // Side-on the hand re-grips, so the residual it left is let go.
    if (rotated)
        recoilSwing.ReleaseResidual();
    recoilSwing.Step(frameTime);
    if (!useTiltForSightPitch || !sensorInput) {
        ResetTipAdjustState(true);
        return;
    }
    const vk::Quat o = sensorInput->RawOrientation();
    // The floor keeps the division by dt in UpdatePassiveTipSway finite when a frame reports no
    // elapsed time.
    const float dt = std::max(frameTime, 0.0001f);
    if (!tipSwayBaseValid) {
        tipSwayBaseOrientation = o;
        tipSwayBaseValid = true;
    }
    const bool touchHeld = IsTouchHeld();
    // A latch: a touch that was down while the gun was side-on stays marked until it is lifted.
    // Turning the gun upright under that finger therefore does not start steering the tip.
    sideOnTouchHeld = touchHeld && (sideOnTouchHeld || rotated);
    tipControlTouchHeld = !rotated && touchHeld && !sideOnTouchHeld;
    if (tipControlTouchHeld) {
        // The finger freezes the current attitude as the reference; tilting from there steers the tip.
        if (!tipAdjustActive) {
            tipAdjustActive = true;
            tipAdjustBase = o;
            tipControlAngles = {0, 0};
            tipSwayVelocity = {0, 0};
        }
        // The turn is measured relative to the frozen attitude, so steering starts at zero however
        // the device is held. A tilt of 10 degrees with a scale of 0.5 asks for 5, within the
        // clamp.
        const vk::Vec2 tilt = PitchYaw(glm::inverse(tipAdjustBase) * o);
        const vk::Vec2 target{Clamp(tilt.x * tiltPitchScale, -tiltPitchClamp, tiltPitchClamp),
                              Clamp(tilt.y * tiltYawScale, -tiltYawClamp, tiltYawClamp)};
        tipControlAngles = tiltPitchSmoothing > 0 ? Lerp2(tipControlAngles, target, dt * tiltPitchSmoothing) : target;
        // Kept current while steering, so the turns made under the finger are not later read as
        // one sudden sway.
        tipSwayBaseOrientation = o;
    } else if (tipAdjustActive) {
        // The finger lifted: the adjusted aim is handed to the sway and fades from there.
        tipAdjustActive = false;
        // Adding the control angles to both rest and sway keeps the sum unbroken: control 4 and
        // sway 1 become control 0 and sway 5. Moving the rest as well avoids a sudden spring pull;
        // ClampTipSway may still trim the result.
        tipSwayRestAngles += tipControlAngles;
        tipSwayAngles += tipControlAngles;
        tipControlAngles = {0, 0};
        tipSwayBaseOrientation = o;
        tipSwayBaseValid = true;
        ClampTipSway();
    } else {
        tipControlAngles = tiltPitchSmoothing > 0 ? Lerp2(tipControlAngles, {0, 0}, dt * tiltPitchSmoothing) : vk::Vec2(0);
        if (rotated) {
            // The base follows the sensor side-on, so the sway resumes from the present attitude
            // when the gun comes upright.
            tipSwayBaseOrientation = o;
            DecayTipSway(dt, true);
        } else {
            UpdatePassiveTipSway(o, dt);
        }
    }
    // Control and sway are limited separately, so their sum can exceed the tilt limits and is
    // clamped again.
    tipAdjustAngles = {Clamp(tipControlAngles.x + tipSwayAngles.x, -tiltPitchClamp, tiltPitchClamp),
                       Clamp(tipControlAngles.y + tipSwayAngles.y, -tiltYawClamp, tiltYawClamp)};
}

void WeaponView::UpdatePassiveTipSway(const vk::Quat& o, float dt)
{
    if (!usePassiveTipSway) {
        tipSwayBaseOrientation = o;
        DecayTipSway(dt, true);
        return;
    }
    // Degrees per second since the last base: 0.2 degrees in 0.02 s is a rate of 10. The base is
    // moved on right after, so each turn is counted once.
    const vk::Vec2 rate = PitchYaw(glm::inverse(tipSwayBaseOrientation) * o) / dt;
    tipSwayBaseOrientation = o;

    const float precisionSpeed = std::max(tipSwayPrecisionSpeed, 0.0f);
    if (std::abs(rate.x) <= precisionSpeed && std::abs(rate.y) <= precisionSpeed) {
        // Held still: the rest point moves to where the tip is, so the gun settles where it was left.
        const float k = Clamp01(std::max(tipSwayPrecisionSettle, 0.0f) * dt);
        tipSwayRestAngles = Lerp2(tipSwayRestAngles, tipSwayAngles, k);
        tipSwayVelocity = Lerp2(tipSwayVelocity, {0, 0}, k);
        tipSwayAngles += tipSwayVelocity * dt;
        ClampTipSway();
        return;
    }
    // Moving: the tip lags the turn like a held mass on a spring and carries part of it as a new rest.
    const vk::Vec2 r{ApplyDeadZone(rate.x, tipSwayDeadZone), ApplyDeadZone(rate.y, tipSwayDeadZone)};
    // Rate times dt is the angle turned this frame. At 50 degrees per second over 0.02 s that is 1
    // degree, and a carry of 0.3 moves the rest by 0.3.
    tipSwayRestAngles += r * vk::Vec2(tipSwayCarryPitch, tipSwayCarryYaw) * dt;
    if (tipSwayRestDecay > 0)
        tipSwayRestAngles = Lerp2(tipSwayRestAngles, {0, 0}, tipSwayRestDecay * dt);
    // The impulse opposes the turn, which produces the lag; the spring then pulls towards the rest
    // point while damping takes speed out. Velocity is updated before the angles that use it,
    // which keeps the spring steadier than the reverse order.
    tipSwayVelocity -= vk::Vec2(tipSwayImpulsePitch, tipSwayImpulseYaw) * r * dt;
    tipSwayVelocity += ((tipSwayRestAngles - tipSwayAngles) * std::max(tipSwaySpring, 0.0f) -
                        tipSwayVelocity * std::max(tipSwayDamping, 0.0f)) *
                       dt;
    tipSwayAngles += tipSwayVelocity * dt;
    ClampTipSway();
}

void WeaponView::DecayTipSway(float dt, bool clearRestTarget)
{
    // With smoothing at zero or below, the weight is 1 and the sway drops to its target at once.
    const float k = tiltPitchSmoothing > 0 ? Clamp01(tiltPitchSmoothing * dt) : 1;
    if (clearRestTarget)
        tipSwayRestAngles = Lerp2(tipSwayRestAngles, {0, 0}, k);
    const vk::Vec2 target = clearRestTarget ? vk::Vec2(0) : tipSwayRestAngles;
    tipSwayAngles = Lerp2(tipSwayAngles, target, k);
    tipSwayVelocity = Lerp2(tipSwayVelocity, {0, 0}, k);
    ZeroWhenTiny(tipSwayRestAngles);
    ZeroWhenTiny(tipSwayAngles);
    ZeroWhenTiny(tipSwayVelocity);
}

// Keeps rest and sway within plus or minus the axis limit. A limit of zero or less switches that
// axis off by zeroing its rest, angle and velocity.
void WeaponView::ClampTipSway()
{
    const auto clampAxis = [this](int axis, float limit) {
        const float m = std::max(limit, 0.0f);
        if (m > 0) {
            tipSwayRestAngles[axis] = Clamp(tipSwayRestAngles[axis], -m, m);
            tipSwayAngles[axis] = Clamp(tipSwayAngles[axis], -m, m);
            // At the limit the velocity loses 40 percent per call, 10 becoming 6 and then 3.6, so
            // the tip does not keep pressing against the stop.
            if (std::abs(tipSwayAngles[axis]) >= m - 0.0001f)
                tipSwayVelocity[axis] *= 0.6f;
        } else {
            tipSwayRestAngles[axis] = tipSwayAngles[axis] = tipSwayVelocity[axis] = 0;
        }
    };
    clampAxis(0, tipSwayMaxPitch);
    clampAxis(1, tipSwayMaxYaw);
}

// ---- mount ----

void WeaponView::UpdateMountPose(float dt, bool rotated)
{
    vk::SceneObject* mountObject = gunMount.Get();
    WeaponState* state = weaponState.Get();
    if (!mountObject || !state)
        return;
    vk::Transform& mount = mountObject->transform();
    const bool rack = rotated && state->NeedsRack();
    const float s = GetPoseScale();
    const bool left = gestureInput && gestureInput->RotationSide() == GunSide::Left;

    // Turns are multiplied on the right, so each acts in the frame left by the one before it;
    // changing their order changes the pose.
    vk::Quat target = defaultMountRotation;
    if (rotated)
        target = target * vk::math::Euler(left ? rotateMountEulerLeft : rotateMountEulerRight);
    if (rack)
        target = target * vk::math::Euler(rackMountEuler);
    if (!rotated && !rack) {
        // Drawn once and kept while baseAimJitterSet holds, so the aim is off by a constant amount
        // rather than shaking each frame.
        if (!baseAimJitterSet) {
            const float pitch = Uniform(-baseAimRandomPitch, baseAimRandomPitch);
            const float yaw = Uniform(-baseAimRandomYaw, baseAimRandomYaw);
            const float roll = Uniform(-baseAimRandomRoll, baseAimRandomRoll);
            baseAimJitterEuler = {pitch, yaw, roll};
            baseAimJitterSet = true;
        }
        target = target * vk::math::Euler(baseAimJitterEuler);
    }
    if (glm::dot(tipAdjustAngles, tipAdjustAngles) > 0.001f)
        target = target * vk::math::Euler(tipAdjustAngles.x, tipAdjustAngles.y, 0);

    // The shorter of the two times wins: a recovery time of 0.15 and a return speed of 10 give
    // 0.1. The 0.02 floor applies to the recovery time only.
    float smoothTime = std::max(recoilMountRecoveryTime, 0.02f);
    if (recoilMountReturnSpeed > 0)
        smoothTime = std::min(smoothTime, 1 / recoilMountReturnSpeed);
    // Only brings the recoil angles back to zero. They are not part of the target here;
    // ApplyMountSwing lays them over the finished pose.
    recoilMountEuler =
        vk::math::SmoothDamp(recoilMountEuler, vk::Vec3(0), recoilMountVelocity, smoothTime, dt, recoilMountMaxSpeed);

    vk::Vec3 position = defaultMountPosition;
    if (rotated)
        position += (left ? rotateMountOffsetLeft : rotateMountOffsetRight) * s;
    if (rack)
        position += rackMountOffset * s;

    // While aiming, every turn of the mount is about the rear sight, which stays on the line of sight.
    // Side-on the sights are not looked through: pinning the rear sight there would cancel the side-on
    // offsets and leave the grip and the magazine outside the picture, where no finger can reach them.
    const vk::Camera* camera = vk::Camera::main(scene());
    if (!rotated && useRearSightPivot && rearSightPivotValid && camera && mount.parent()) {
        const vk::Transform& eye = camera->transform();
        const vk::Vec3 sightPoint = eye.position() + eye.forward() * ironSightDistance +
                                    eye.right() * ironSightOffset.x + eye.up() * ironSightOffset.y;
        const vk::Transform& parent = *mount.parent();
        // Where the rear sight would land with the target pose. The position is then shifted by
        // the gap to the sight point, turned into the parent's space because the mount's position
        // is local to it.
        const vk::Vec3 pivot = parent.TransformPoint(position + target * (mount.localScale() * rearSightPivotLocal));
        position += parent.InverseTransformVector(sightPoint - pivot);
    }

    // rackMountSpeed also sets the pace of the upright pose, including the return from side-on.
    const float rate = rotated ? rotateMountSpeed : rackMountSpeed;
    mount.SetLocalPosition(vk::math::Lerp(mount.localPosition(), position, Clamp01(rate * dt)));
    mount.SetLocalRotation(vk::math::Slerp(mount.localRotation(), target, rate * dt));
}

// ---- recoil swing ----

void WeaponView::RemoveMountSwing()
{
    // Undoes ApplyMountSwing exactly: the rotation was held times swing, so multiplying by the
    // inverse on the right gives held back. This relies on the stored rotation and offset still
    // matching what is on the mount.
    if (vk::SceneObject* mountObject = gunMount.Get()) {
        vk::Transform& mount = mountObject->transform();
        mount.SetLocalRotation(mount.localRotation() * glm::inverse(mountSwingRotation));
        mount.SetLocalPosition(mount.localPosition() - mountSwingOffset);
    }
    // Cleared so that a second call, or a frame in which no swing is applied, takes nothing off.
    mountSwingRotation = vk::math::Identity();
    mountSwingOffset = vk::Vec3(0);
}

// Needs RemoveMountSwing to have run first, or swings would pile up. On the early return the
// stored swing is still identity and zero, so the next removal changes nothing.
void WeaponView::ApplyMountSwing()
{
    vk::SceneObject* mountObject = gunMount.Get();
    const vk::Vec2 swing = recoilSwing.Angles();
    if (!mountObject || (swing == vk::Vec2(0) && recoilMountEuler == vk::Vec3(0)))
        return;
    vk::Transform& mount = mountObject->transform();
    const vk::Quat held = mount.localRotation();
    mountSwingRotation = vk::math::Euler(swing.x, swing.y, 0) * vk::math::Euler(recoilMountEuler);
    // About the rear sight, so that the sight picture shows the front sight leaving the notch.
    if (rearSightPivotValid) {
        const vk::Vec3 pivot = mount.localScale() * rearSightPivotLocal;
        // The difference between the rear sight's place before and after the swing. Added to the
        // position, it leaves that point where it was. Without a valid pivot the offset stays zero
        // and the mount turns about its own origin.
        mountSwingOffset = held * pivot - held * mountSwingRotation * pivot;
    }
    mount.SetLocalRotation(held * mountSwingRotation);
    mount.SetLocalPosition(mount.localPosition() + mountSwingOffset);
}

} // namespace velkaro
