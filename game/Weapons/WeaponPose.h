#pragma once
// Where the hand holds the gun, frame by frame: the mount's rest pose (captured after each sight
// alignment), the pose followed towards (aiming, side-on, racking; the hand's small random turn; the
// tip's tilt and sway), the mount's recoil and its return, the muzzle's recoil swing laid over the
// followed pose about the rear sight, and the gun root's scale with the phone's forward push.
//
// Owned by WeaponView. Each frame: RemoveSwing first (so that everything else works on the held pose),
// StepSwing, then FollowPose and ApplySwing last; UpdateDistanceScale. A shot: KickMount and KickSwing.
// CaptureMountRest after each alignment; ResetRecoil on a recentre or a locked-sights shot.
#include "Weapons/RecoilSwing.h"
#include "Weapons/WeaponViewSettings.h"
#include "engine/core/Math.h"

namespace velkaro {

class IronSights;
struct WeaponViewRig;

class WeaponPose {
public:
    WeaponPose(WeaponViewRig& rig, const WeaponViewSettings& settings, const IronSights& sights)
        : rig_(rig), settings_(settings), sights_(sights)
    {
    }

    // The mount's current local pose becomes its rest pose.
    void CaptureMountRest();
    // The gun root's current scale is its unpushed scale.
    void CaptureGunScale();

    // Takes the swing the mount carries off it (start of the frame and before an alignment).
    void RemoveSwing();
    // Lays this frame's swing and mount recoil on the held pose, about the rear sight.
    void ApplySwing();
    // Side-on the hand re-grips and lets the swing's residual go.
    void StepSwing(float dt, bool rotated);
    // Follows the pose for the gun's side and state; the mount recoil returns towards zero.
    void FollowPose(float dt, bool rotated, vk::Vec2 tipAngles);
    // The gun root's scale follows the phone's forward acceleration; steady at its base scale.
    void UpdateDistanceScale(float dt, bool steady);

    // The shot: the mount's return velocity damped and its recoil kicked (clamped).
    void KickMount(vk::Vec3 kick);
    // The shot's rates start the swing; it settles within recoilResidualDegrees of the hold.
    void KickSwing(vk::Vec2 rates);
    // No recoil left on the mount or in the swing.
    void ResetRecoil();
    // A new random turn in the hand at the next aligned pose.
    void RedrawJitter() { baseAimJitterSet_ = false; }
    // A still hand: no random turn until RedrawJitter.
    void HoldJitter(vk::Vec3 euler)
    {
        baseAimJitterSet_ = true;
        baseAimJitterEuler_ = euler;
    }

    // The mount's pose scale from the safe area's height (1 without a screen).
    float PoseScale() const;

    vk::Vec3 MountRestPosition() const { return defaultMountPosition_; }
    vk::Quat MountRestRotation() const { return defaultMountRotation_; }
    vk::Vec3 RecoilMountEuler() const { return recoilMountEuler_; }
    vk::Vec3 BaseAimJitterEuler() const { return baseAimJitterEuler_; }
    vk::Quat MountSwingRotation() const { return mountSwingRotation_; }
    RecoilSwing& Swing() { return recoilSwing_; }
    const RecoilSwing& Swing() const { return recoilSwing_; }

private:
    WeaponViewRig& rig_;
    const WeaponViewSettings& settings_;
    const IronSights& sights_;
    vk::Vec3 defaultMountPosition_{0, 0, 0};
    vk::Quat defaultMountRotation_{1, 0, 0, 0};
    vk::Vec3 baseGunScale_{1, 1, 1};
    vk::Vec3 recoilMountEuler_{0, 0, 0}, recoilMountVelocity_{0, 0, 0};
    bool baseAimJitterSet_ = false;
    vk::Vec3 baseAimJitterEuler_{0, 0, 0};
    // The swing and the mount recoil are the hand's fast motion, which the pose-following would smear:
    // laid over the followed pose, and what of them the mount carries now.
    RecoilSwing recoilSwing_;
    vk::Quat mountSwingRotation_{1, 0, 0, 0};
    vk::Vec3 mountSwingOffset_{0, 0, 0};
};

} // namespace velkaro
