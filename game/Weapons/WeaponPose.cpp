/*
 * Moves the gun's mount between the aiming, side-on and racking poses and lays recoil over it.
 * FollowPose eases the mount towards its pose, while the swing from StepSwing and the kick from
 * KickMount are added on top by ApplySwing. RemoveSwing has to take that addition off again before
 * the next FollowPose, or the easing would start from the swung pose and recoil would leak into
 * the hold. The rest pose and base scale captured at the start are what all later poses and scales
 * are built from.
 */
#include "Weapons/WeaponPose.h"

#include "Input/RangeGestureInput.h"
#include "Weapons/IronSights.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponViewRig.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cmath>

namespace velkaro {

using vk::math::Clamp;
using vk::math::Clamp01;

// Call this with the mount at rest and no swing applied; whatever pose it finds becomes the origin
// of all later targets.
void WeaponPose::CaptureMountRest()
{
    if (!rig_.gunMount)
        return;
    defaultMountPosition_ = rig_.gunMount->transform().localPosition();
    defaultMountRotation_ = rig_.gunMount->transform().localRotation();
}

// This has to run before UpdateDistanceScale has changed the scale, otherwise the altered size
// would become the new base.
void WeaponPose::CaptureGunScale()
{
    if (rig_.gunRoot)
        baseGunScale_ = rig_.gunRoot->transform().localScale();
}

// Scales the pose offsets with the usable screen height: against a reference of 2000, a safe
// height of 1500 gives 0.75 before the clamp. Without an engine or a known screen size the offsets
// stay as set.
float WeaponPose::PoseScale() const
{
    const vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return 1;
    const vk::Input& input = const_cast<vk::Engine*>(engine)->input();
    const float safeHeight = input.safeArea().height;
    if (input.screenHeight() <= 0 || safeHeight <= 0)
        return 1;
    const WeaponViewSettings::Pose& s = settings_.pose;
    return Clamp(safeHeight / s.poseScaleReferenceHeight, s.poseOffsetScaleMin, s.poseOffsetScaleMax);
}

void WeaponPose::UpdateDistanceScale(float dt, bool steady)
{
    vk::SceneObject* gun = rig_.gunRoot.Get();
    if (!gun)
        return;
    // Steady snaps straight back to the base scale, with no easing.
    if (steady) {
        gun->transform().SetLocalScale(baseGunScale_);
        return;
    }
    const WeaponViewSettings::Pose& s = settings_.pose;
    float a = 0;
    if (vk::Engine* engine = vk::Engine::Current()) {
        const vk::Input& input = engine->input();
        a = input.gyroEnabled() ? input.userAcceleration().z : input.acceleration().z;
    }
    // With a factor of 0.1, an acceleration of 0.5 asks for 1.05 times the base size; a reading of
    // 3 counts as 1. With no engine the reading is 0.
    const float f = Clamp(1 + Clamp(a, -1.0f, 1.0f) * s.distanceScaleFactor, s.distanceScaleRange.x, s.distanceScaleRange.y);
    gun->transform().SetLocalScale(
        vk::math::Lerp(gun->transform().localScale(), baseGunScale_ * f, Clamp01(dt * s.distanceScaleSmoothing)));
}

void WeaponPose::StepSwing(float dt, bool rotated)
{
    // The recoil swing is the hand's, not the wrist's tilt control: it runs with or without a sensor.
    if (rotated)
        recoilSwing_.ReleaseResidual();
    recoilSwing_.Step(dt);
}

// Builds a target rotation and position from the rest pose, then moves the mount part of the way
// there. The kick set by KickMount also decays here, so it stands still while the mount or the
// weapon state is missing.
void WeaponPose::FollowPose(float dt, bool rotated, vk::Vec2 tipAngles)
{
    vk::SceneObject* mountObject = rig_.gunMount.Get();
    WeaponState* state = rig_.weaponState.Get();
    if (!mountObject || !state)
        return;
    const WeaponViewSettings::Pose& s = settings_.pose;
    const WeaponViewSettings::Kick& k = settings_.kick;
    vk::Transform& mount = mountObject->transform();
    // Racking exists only within the side-on pose, so its turn and offset are added to the side-on
    // ones.
    const bool rack = rotated && state->NeedsRack();
    const float scale = PoseScale();
    // With no gesture input the right-hand values apply.
    const bool left = rig_.gestureInput && rig_.gestureInput->RotationSide() == GunSide::Left;

    // Each further turn is multiplied on the right, so it acts about the axes left by the turns
    // before it; changing the order changes the pose.
    vk::Quat target = defaultMountRotation_;
    if (rotated)
        target = target * vk::math::Euler(left ? s.rotateMountEulerLeft : s.rotateMountEulerRight);
    if (rack)
        target = target * vk::math::Euler(s.rackMountEuler);
    if (!rotated && !rack) {
        // The random aim error is drawn once and then kept. Drawing it on each call would make the
        // gun tremble.
        if (!baseAimJitterSet_) {
            const float pitch = rig_.Uniform(-s.baseAimRandomPitch, s.baseAimRandomPitch);
            const float yaw = rig_.Uniform(-s.baseAimRandomYaw, s.baseAimRandomYaw);
            const float roll = rig_.Uniform(-s.baseAimRandomRoll, s.baseAimRandomRoll);
            baseAimJitterEuler_ = {pitch, yaw, roll};
            baseAimJitterSet_ = true;
        }
        target = target * vk::math::Euler(baseAimJitterEuler_);
    }
    // The dot product is a squared length, so tips shorter than about 0.03 are ignored.
    if (glm::dot(tipAngles, tipAngles) > 0.001f)
        target = target * vk::math::Euler(tipAngles.x, tipAngles.y, 0);

    float smoothTime = std::max(k.recoilMountRecoveryTime, 0.02f);
    // The quicker of the two settings wins: a recovery time of 0.2 with a return speed of 10 gives
    // 0.1. A speed of zero or less is left out, which also avoids dividing by zero.
    if (k.recoilMountReturnSpeed > 0)
        smoothTime = std::min(smoothTime, 1 / k.recoilMountReturnSpeed);
    recoilMountEuler_ =
        vk::math::SmoothDamp(recoilMountEuler_, vk::Vec3(0), recoilMountVelocity_, smoothTime, dt, k.recoilMountMaxSpeed);

    vk::Vec3 position = defaultMountPosition_;
    if (rotated)
        position += (left ? s.rotateMountOffsetLeft : s.rotateMountOffsetRight) * scale;
    if (rack)
        position += s.rackMountOffset * scale;

    // While aiming, every turn of the mount is about the rear sight, which stays on the line of sight.
    // Side-on the sights are not looked through: pinning the rear sight there would cancel the side-on
    // offsets and leave the grip and the magazine outside the picture, where no finger can reach them.
    const vk::Camera* camera = vk::Camera::main(rig_.host.scene());
    if (!rotated && settings_.sights.useRearSightPivot && sights_.HasPivot() && camera && mount.parent()) {
        const vk::Vec3 sightPoint = sights_.SightPoint(*camera);
        const vk::Transform& parent = *mount.parent();
        // This is where the rear sight would land if the mount were already at its target. The gap
        // to the sight point is then added to the position, so the finished pose, not the current
        // one, has the sight on the line.
        const vk::Vec3 pivot = parent.TransformPoint(position + target * (mount.localScale() * sights_.PivotLocal()));
        // The gap is a world-space displacement, so it is converted as a vector; as a point it
        // would pick up the parent's position.
        position += parent.InverseTransformVector(sightPoint - pivot);
    }

    // Despite its name, rackMountSpeed paces the return to the aim; the side-on pose, racking
    // included, uses rotateMountSpeed. A rate of 10 over 0.02 seconds covers a fifth of the
    // remaining distance.
    const float rate = rotated ? s.rotateMountSpeed : s.rackMountSpeed;
    mount.SetLocalPosition(vk::math::Lerp(mount.localPosition(), position, Clamp01(rate * dt)));
    mount.SetLocalRotation(vk::math::Slerp(mount.localRotation(), target, rate * dt));
}

// Undoes exactly what ApplySwing stored, then clears it, so a second call changes nothing. The
// stored swing is cleared even when the mount has gone, and so cannot be taken off a mount that
// never had it.
void WeaponPose::RemoveSwing()
{
    if (vk::SceneObject* mountObject = rig_.gunMount.Get()) {
        vk::Transform& mount = mountObject->transform();
        mount.SetLocalRotation(mount.localRotation() * glm::inverse(mountSwingRotation_));
        mount.SetLocalPosition(mount.localPosition() - mountSwingOffset_);
    }
    mountSwingRotation_ = vk::math::Identity();
    mountSwingOffset_ = vk::Vec3(0);
}

// Needs RemoveSwing to have run since the last call: only the latest swing is stored, so an
// earlier one would stay in the mount for good.
void WeaponPose::ApplySwing()
{
    vk::SceneObject* mountObject = rig_.gunMount.Get();
    const vk::Vec2 swing = recoilSwing_.Angles();
    // With nothing to add, the stored swing stays as RemoveSwing left it, at identity and zero.
    if (!mountObject || (swing == vk::Vec2(0) && recoilMountEuler_ == vk::Vec3(0)))
        return;
    vk::Transform& mount = mountObject->transform();
    const vk::Quat held = mount.localRotation();
    mountSwingRotation_ = vk::math::Euler(swing.x, swing.y, 0) * vk::math::Euler(recoilMountEuler_);
    // About the rear sight, so that the sight picture shows the front sight leaving the notch.
    if (sights_.HasPivot()) {
        const vk::Vec3 pivot = mount.localScale() * sights_.PivotLocal();
        // The offset is the pivot's place before the swing minus its place after it, so adding it
        // puts the rear sight back where it was.
        mountSwingOffset_ = held * pivot - held * mountSwingRotation_ * pivot;
    }
    mount.SetLocalRotation(held * mountSwingRotation_);
    mount.SetLocalPosition(mount.localPosition() + mountSwingOffset_);
}

void WeaponPose::KickMount(vk::Vec3 kick)
{
    const WeaponViewSettings::Kick& k = settings_.kick;
    // A setting of 0.25 leaves a quarter of the speed still running from the previous shot; zero
    // or less leaves that speed unchanged.
    if (k.recoilMountVelocityDamping > 0)
        recoilMountVelocity_ *= Clamp01(k.recoilMountVelocityDamping);
    // The limit holds for each axis of the sum, so rapid shots cannot pile up beyond it.
    recoilMountEuler_ = glm::clamp(recoilMountEuler_ + kick, -k.recoilMountClamp, k.recoilMountClamp);
}

void WeaponPose::KickSwing(vk::Vec2 rates)
{
    const WeaponViewSettings::ShotRecoil& r = settings_.shotRecoil;
    // The jitter is a share of the yaw rate: a rate of 10 with a jitter of 0.2 ends between 8 and
    // 12, and a zero rate stays zero.
    if (const float jitter = std::max(r.recoilRightHandYawJitter, 0.0f); jitter > 0)
        rates.y += rates.y * rig_.Uniform(-jitter, jitter);
    // The rates start the muzzle's swing and the grip brings it back to the hold, which the shot
    // does not move; but never exactly: somewhere within a small circle of it.
    const float direction = rig_.Uniform(0, 2 * vk::math::Pi);
    // The square root spreads the resting points evenly over the circle's area; without it they
    // would crowd the centre. A draw of 0.25 gives half the radius, which encloses a quarter of
    // the area.
    const float radius = std::max(r.recoilResidualDegrees, 0.0f) * std::sqrt(rig_.Uniform(0, 1));
    recoilSwing_.Kick(rates, {radius * std::cos(direction), radius * std::sin(direction)});
}

// Clears the kick and the swing but not the mount itself; a swing already applied stays visible
// until RemoveSwing, which still has its stored values.
void WeaponPose::ResetRecoil()
{
    recoilMountEuler_ = recoilMountVelocity_ = vk::Vec3(0);
    recoilSwing_.Reset();
}

} // namespace velkaro
