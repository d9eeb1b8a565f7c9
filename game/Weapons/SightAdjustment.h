#pragma once
// The sights' calibration: the one in force for the session (class-wide: every view shares it, the
// round start loads it per weapon, the session's end forgets it), and the calibration round's
// adjustment mode, in which the player moves the rear and front sight on screen with the pads and
// commits the result. Also the shot-direction correction's geometry: the rotation taking the bore
// onto the target centre raised by the bullet's drop.
//
// Owned by WeaponView, which calls Enter/Leave when the calibration round starts and ends, Nudge from
// the pads, Commit from the "CALIBRATE" button and LoadStored at each round start; the view realigns
// the sights after each of them. The mode writes the sights' offsets, and while it runs holds a still
// picture by switching the tilt control, the forward push and the hand jitter off in the settings; it
// restores them when it ends.
#include "Weapons/WeaponViewSettings.h"
#include "engine/core/Math.h"

#include <functional>
#include <string>

namespace vk {
class Camera;
class Transform;
} // namespace vk

namespace velkaro {

class IronSights;

class SightAdjustment {
public:
    using MuzzleVelocity = std::function<float()>;

    SightAdjustment(WeaponViewSettings& settings, IronSights& sights) : settings_(settings), sights_(sights) {}

    // ---- the calibration in force for the session ----
    static inline bool calibrationActive = false;
    static inline vk::Vec2 calibratedIronSightOffset{0, 0};
    static inline vk::Vec3 calibratedIronSightRotation{0, 0, 0};
    // The calibration of a weapon the player has never calibrated: the rear notch's top on the line of
    // sight and the gun parallel to it, so the front post sits level in the notch.
    static constexpr vk::Vec2 DefaultCalibrationOffset{0, 0};
    static constexpr vk::Vec3 DefaultCalibrationRotation{0, 0, 0};
    // No calibration and no shot-direction correction until the next round start.
    static void ForgetSession();
    // The session's calibration becomes the sights' offsets (nothing when none is in force).
    void ApplySessionCalibration();
    // The weapon's stored calibration becomes the session's, with its stored correction (true); without
    // one, or with a record of an earlier version's defaults, the defaults without a correction (false).
    static bool LoadStored(const std::string& scope);

    // ---- the adjustment mode ----
    // Saves the presentation it overrides and starts from the calibration in force; false when on.
    bool Enter();
    // Restores the presentation (the sights keep the session's calibration); false when off.
    bool Leave();
    bool IsActive() const { return active_; }
    // The sights' offsets from the nudges (needs the camera for the pixel size); false when off.
    bool ComputeSights(const vk::Camera& camera);
    void NudgeRear(vk::Vec2 delta) { rearPixels_ += delta; }
    void NudgeFront(vk::Vec2 delta) { frontPixels_ += delta; }
    vk::Vec2 RearPixels() const { return rearPixels_; }
    vk::Vec2 FrontPixels() const { return frontPixels_; }
    // The sights as they are become the session's calibration; later nudges start from them.
    void Commit();

    // ---- geometry ----
    // The world size (right, up) of a pixel offset on screen at this distance in front of the camera.
    static vk::Vec2 PixelsToWorld(const vk::Camera* camera, float distance, vk::Vec2 pixels);
    // The vacuum drop (m) of a bullet at the muzzle velocity over the distance across `gravity` (the
    // scene's physics world's). The velocity is asked for only when there is a distance to fall over.
    static float EstimateDropCompensation(vk::Vec3 origin, vk::Vec3 targetCenter, vk::Vec3 gravity,
                                          const MuzzleVelocity& velocity);
    // The rotation taking the origin's forward axis onto the target centre raised against gravity by the drop.
    static vk::Quat CorrectionToward(const vk::Transform& origin, vk::Vec3 targetCenter, vk::Vec3 gravity,
                                     const MuzzleVelocity& velocity);

private:
    void RestartBase(vk::Vec2 offset, vk::Vec3 rotation);

    WeaponViewSettings& settings_;
    IronSights& sights_;
    bool active_ = false;
    // The pads' accumulated nudges (screen pixels) and the offsets they start from.
    vk::Vec2 rearPixels_{0, 0}, frontPixels_{0, 0};
    vk::Vec2 baseOffset_{0, 0};
    vk::Vec3 baseRotation_{0, 0, 0};
    // What the mode overrides, restored when it ends.
    vk::Vec2 savedOffset_{0, 0};
    vk::Vec3 savedRotation_{0, 0, 0};
    bool savedUseTiltForSightPitch_ = true;
    float savedDistanceScaleFactor_ = 0.16f;
    vk::Vec2 savedDistanceScaleRange_{0.85f, 1.15f};
    float savedBaseAimRandomPitch_ = 0, savedBaseAimRandomYaw_ = 0, savedBaseAimRandomRoll_ = 0;
};

} // namespace velkaro
