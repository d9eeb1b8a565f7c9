/*
 * Keeps the sights' calibration for the session and runs the mode in which the player changes it.
 * Enter saves the settings it overrides, the nudges gather as pixels, ComputeSights turns them
 * into sight offsets, Commit makes those the session's calibration, and Leave puts the settings
 * back. The calibration is static and shared by all instances, while the nudges and saved values
 * belong to one. The geometry functions at the end keep no state and work out the bullet's drop
 * and the rotation that makes up for it.
 */
#include "Weapons/SightAdjustment.h"

#include "Weapons/IronSights.h"
#include "Weapons/SightCalibration.h"
#include "Weapons/SightCalibrationPrefs.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cmath>

namespace velkaro {
namespace {

// World up as the opposite of gravity (world up without gravity).
vk::Vec3 UpAgainstGravity(vk::Vec3 g) { return glm::dot(g, g) <= 1e-4f ? vk::math::Up : -g / glm::length(g); }

// Earlier versions stored their defaults as a record at a weapon's first round, with the correction
// of that round's geometry (on a plinking level, of the course's floor origin). Such a record is not
// the player's calibration; it is recognised by those defaults and not used.
bool IsStoredOldDefault(const SightCalibrationRecord& record)
{
    // Compared with a tolerance because the values are floats read back from a store, where an
    // exact match is not assured.
    constexpr float tolerance = 1e-5f;
    return glm::length(record.offset - vk::Vec2(0, 0.002f)) < tolerance &&
           glm::length(record.rotation - vk::Vec3(-0.41f, 0, 0)) < tolerance;
}

} // namespace

// ---- the session's calibration ----

void SightAdjustment::ForgetSession()
{
    calibrationActive = false;
    calibratedIronSightOffset = {0, 0};
    calibratedIronSightRotation = {0, 0, 0};
    SightCalibration::Clear();
}

void SightAdjustment::ApplySessionCalibration()
{
    if (!calibrationActive)
        return;
    sights_.offset = calibratedIronSightOffset;
    sights_.rotationOffset = calibratedIronSightRotation;
}

bool SightAdjustment::LoadStored(const std::string& scope)
{
    SightCalibrationRecord record;
    // Set for either outcome: the defaults count as a calibration in force too, so
    // ApplySessionCalibration writes them to the sights.
    calibrationActive = true;
    if (SightCalibrationPrefs::TryLoad(scope, record) && !IsStoredOldDefault(record)) {
        calibratedIronSightOffset = record.offset;
        calibratedIronSightRotation = record.rotation;
        SightCalibration::SetCorrection(record.correction);
        return true;
    }
    calibratedIronSightOffset = DefaultCalibrationOffset;
    calibratedIronSightRotation = DefaultCalibrationRotation;
    return false;
}

// ---- the adjustment mode ----

void SightAdjustment::RestartBase(vk::Vec2 offset, vk::Vec3 rotation)
{
    // The mode adjusts height and pitch only: the side offset and the yaw stay at zero.
    baseOffset_ = {0, offset.y};
    // Roll is carried over as it is, since the nudges never change it.
    baseRotation_ = {rotation.x, 0, rotation.z};
    rearPixels_ = frontPixels_ = {0, 0};
}

bool SightAdjustment::Enter()
{
    // A second Enter would save the still picture's own values over the real ones, and Leave would
    // then restore those.
    if (active_)
        return false;
    WeaponViewSettings::Pose& pose = settings_.pose;
    savedOffset_ = sights_.offset;
    savedRotation_ = sights_.rotationOffset;
    savedDistanceScaleRange_ = pose.distanceScaleRange;
    savedDistanceScaleFactor_ = pose.distanceScaleFactor;
    savedBaseAimRandomPitch_ = pose.baseAimRandomPitch;
    savedBaseAimRandomYaw_ = pose.baseAimRandomYaw;
    savedBaseAimRandomRoll_ = pose.baseAimRandomRoll;
    savedUseTiltForSightPitch_ = settings_.tip.useTiltForSightPitch;
    active_ = true;
    if (calibrationActive)
        RestartBase(calibratedIronSightOffset, calibratedIronSightRotation);
    else
        RestartBase(sights_.offset, sights_.rotationOffset);
    // A still picture: no tilt steering, no forward push, no hand jitter.
    settings_.tip.useTiltForSightPitch = false;
    pose.distanceScaleFactor = 0;
    pose.distanceScaleRange = {1, 1};
    pose.baseAimRandomPitch = pose.baseAimRandomYaw = pose.baseAimRandomRoll = 0;
    return true;
}

bool SightAdjustment::Leave()
{
    if (!active_)
        return false;
    WeaponViewSettings::Pose& pose = settings_.pose;
    active_ = false;
    // With a calibration in force this drops nudges that were not committed. Without one the
    // sights return to what they were on entry.
    sights_.offset = calibrationActive ? calibratedIronSightOffset : savedOffset_;
    sights_.rotationOffset = calibrationActive ? calibratedIronSightRotation : savedRotation_;
    pose.distanceScaleRange = savedDistanceScaleRange_;
    pose.distanceScaleFactor = savedDistanceScaleFactor_;
    pose.baseAimRandomPitch = savedBaseAimRandomPitch_;
    pose.baseAimRandomYaw = savedBaseAimRandomYaw_;
    pose.baseAimRandomRoll = savedBaseAimRandomRoll_;
    settings_.tip.useTiltForSightPitch = savedUseTiltForSightPitch_;
    rearPixels_ = frontPixels_ = {0, 0};
    return true;
}

bool SightAdjustment::ComputeSights(const vk::Camera& camera)
{
    if (!active_)
        return false;
    const vk::Vec2 distances = sights_.FocusDistances();
    // The rear nudge moves the whole gun up or down by its world size at the rear sight's
    // distance, while the front nudge below becomes a pitch.
    const float rearY = PixelsToWorld(&camera, distances.x, rearPixels_).y;
    const float frontY = PixelsToWorld(&camera, distances.y, frontPixels_).y;
    // A front nudge worth 0.002 m at 0.8 m is atan(0.0025), about 0.14 degrees. It is subtracted
    // because a negative pitch lifts the muzzle.
    const float frontAngle = std::atan2(frontY, distances.y) * vk::math::Rad2Deg;
    // Computed from the base and the total nudges, not added to the current offsets, so calling
    // this again without a new nudge changes nothing.
    sights_.offset = {baseOffset_.x, baseOffset_.y + rearY};
    sights_.rotationOffset = {baseRotation_.x - frontAngle, baseRotation_.y, baseRotation_.z};
    return true;
}

void SightAdjustment::Commit()
{
    // Takes the sights' offsets, not the pixel nudges, so ComputeSights must have run since the
    // last nudge or that nudge is lost when the base restarts.
    calibratedIronSightOffset = sights_.offset;
    calibratedIronSightRotation = sights_.rotationOffset;
    calibrationActive = true;
    // Later nudges start from the committed sights, so none is counted twice.
    RestartBase(sights_.offset, sights_.rotationOffset);
    // Leave falls back on these if the session's calibration is forgotten while the mode is still
    // on.
    savedOffset_ = sights_.offset;
    savedRotation_ = sights_.rotationOffset;
}

// ---- geometry ----

vk::Vec2 SightAdjustment::PixelsToWorld(const vk::Camera* camera, float distance, vk::Vec2 pixels)
{
    if (!camera)
        return {0, 0};
    float width = 1, height = 1;
    if (vk::Engine* engine = vk::Engine::Current()) {
        width = float(engine->input().screenWidth());
        height = float(engine->input().screenHeight());
    }
    // A screen size of zero would otherwise divide by zero below.
    width = std::max(width, 1.0f);
    height = std::max(height, 1.0f);
    // The height the camera sees at this distance, with fieldOfView as the vertical angle in
    // degrees. At 60 degrees and 1 m it is 1.155 m, so 10 pixels on a screen 1000 high are 0.01155
    // m.
    const float span = 2 * distance * std::tan(camera->fieldOfView * vk::math::Deg2Rad * 0.5f);
    return {pixels.x * camera->aspect() * span / width, pixels.y * span / height};
}

float SightAdjustment::EstimateDropCompensation(vk::Vec3 origin, vk::Vec3 targetCenter, vk::Vec3 g,
                                                 const MuzzleVelocity& velocity)
{
    const float gravity = glm::length(g);
    if (gravity <= 1e-4f)
        return 0;
    const vk::Vec3 down = glm::dot(g, g) <= 1e-4f ? -vk::math::Up : g / gravity;
    vk::Vec3 d = targetCenter - origin;
    // Removing the part along gravity leaves the level distance, so a target above or below the
    // origin does not lengthen the flight time.
    d -= down * glm::dot(d, down);
    const float h = glm::length(d);
    if (h <= 1e-4f)
        return 0;
    const float v = velocity();
    if (v <= 1e-4f)
        return 0;
    // Over 25 m at 350 m/s the flight takes 0.0714 s, and with gravity at 9.81 the drop is about
    // 0.025 m.
    const float t = h / v;
    return 0.5f * gravity * t * t;
}

vk::Quat SightAdjustment::CorrectionToward(const vk::Transform& origin, vk::Vec3 targetCenter, vk::Vec3 gravity,
                                           const MuzzleVelocity& velocity)
{
    const float drop = EstimateDropCompensation(origin.position(), targetCenter, gravity, velocity);
    const vk::Vec3 aimPoint = drop > 1e-4f ? targetCenter + drop * UpAgainstGravity(gravity) : targetCenter;
    const vk::Vec3 dir = aimPoint - origin.position();
    // The limit is on the squared length: an aim point within 1 cm of the origin gives no usable
    // direction, so no correction is made.
    if (glm::dot(dir, dir) <= 1e-4f)
        return vk::math::Identity();
    return vk::math::FromToRotation(origin.forward(), glm::normalize(dir));
}

} // namespace velkaro
