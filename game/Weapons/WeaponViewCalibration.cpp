// WeaponView's sight calibration: the stored per-weapon calibration loaded at round start, the
// calibration round's adjustment mode with its pad nudges, the commit, and the shot-direction
// correction that makes a shot over the calibrated sights land on the target centre.
#include "Content/IdText.h"
#include "Weapons/SightCalibration.h"
#include "Weapons/SightCalibrationPrefs.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace velkaro {
namespace {

vk::Vec3 Gravity()
{
    vk::Engine* engine = vk::Engine::Current();
    return engine ? engine->physics().gravity() : vk::Vec3(0, -9.81f, 0);
}

// World up as the opposite of gravity (world up without gravity).
vk::Vec3 UpAgainstGravity(vk::Vec3 g) { return glm::dot(g, g) <= 1e-4f ? vk::math::Up : -g / glm::length(g); }

// Earlier versions stored their defaults as a record at a weapon's first round, with the correction
// of that round's geometry (on a plinking level, of the course's floor origin). Such a record is not
// the player's calibration; it is recognised by those defaults and not used.
bool IsStoredOldDefault(const SightCalibrationRecord& record)
{
    constexpr float tolerance = 1e-5f;
    return glm::length(record.offset - vk::Vec2(0, 0.002f)) < tolerance &&
           glm::length(record.rotation - vk::Vec3(-0.41f, 0, 0)) < tolerance;
}

} // namespace

std::string WeaponView::GetCalibrationScopeId() const
{
    return IsBlankText(calibrationWeaponId) ? "default" : calibrationWeaponId;
}

vk::Vec2 WeaponView::PixelsToWorld(const vk::Camera* camera, float distance, vk::Vec2 pixels)
{
    if (!camera)
        return {0, 0};
    float width = 1, height = 1;
    if (vk::Engine* engine = vk::Engine::Current()) {
        width = float(engine->input().screenWidth());
        height = float(engine->input().screenHeight());
    }
    width = std::max(width, 1.0f);
    height = std::max(height, 1.0f);
    const float span = 2 * distance * std::tan(camera->fieldOfView * vk::math::Deg2Rad * 0.5f);
    return {pixels.x * camera->aspect() * span / width, pixels.y * span / height};
}

float WeaponView::EstimateDropCompensation(vk::Vec3 origin, vk::Vec3 targetCenter)
{
    const vk::Vec3 g = Gravity();
    const float gravity = glm::length(g);
    if (gravity <= 1e-4f)
        return 0;
    const vk::Vec3 down = glm::dot(g, g) <= 1e-4f ? -vk::math::Up : g / gravity;
    vk::Vec3 d = targetCenter - origin;
    d -= down * glm::dot(d, down);
    const float h = glm::length(d);
    if (h <= 1e-4f)
        return 0;
    const float v = GetMuzzleVelocity();
    if (v <= 1e-4f)
        return 0;
    const float t = h / v;
    return 0.5f * gravity * t * t;
}

vk::Quat WeaponView::ComputeCalibrationCorrection(vk::Vec3 targetCenter)
{
    ResolveWeaponLocators();
    const vk::SceneObject* originNode = barrelLocation ? barrelLocation.Get() : gunRoot.Get();
    if (!originNode)
        return vk::math::Identity();
    const vk::Transform& origin = originNode->transform();
    const float drop = EstimateDropCompensation(origin.position(), targetCenter);
    const vk::Vec3 aimPoint = drop > 1e-4f ? targetCenter + drop * UpAgainstGravity(Gravity()) : targetCenter;
    const vk::Vec3 dir = aimPoint - origin.position();
    if (glm::dot(dir, dir) <= 1e-4f)
        return vk::math::Identity();
    return vk::math::FromToRotation(origin.forward(), glm::normalize(dir));
}

void WeaponView::LoadCalibrationFromPrefs(vk::Vec3 targetCenter)
{
    const std::string scope = GetCalibrationScopeId();
    SightCalibrationRecord record;
    if (SightCalibrationPrefs::TryLoad(scope, record) && !IsStoredOldDefault(record)) {
        calibratedIronSightOffset = record.offset;
        calibratedIronSightRotation = record.rotation;
        calibrationActive = true;
        SightCalibration::SetCorrection(record.correction);
    } else {
        calibratedIronSightOffset = DefaultCalibrationOffset;
        calibratedIronSightRotation = DefaultCalibrationRotation;
        calibrationActive = true;
        // The correction belongs to sights lined up on the target: measured in the pose of the round's
        // start it would also hold whatever the phone happened to point at then. It is worked out for
        // each round's own distance and never stored: stored, the first round's geometry (a plinking
        // course's, say) would zero every later round.
        ApplyCalibrationIfActive();
        SightCalibration::SetCorrection(ComputeCorrectionOnSightLine(targetCenter));
    }
    ApplyCalibrationIfActive();
    ironSightsAligned = false;
}

vk::Quat WeaponView::ComputeCorrectionOnSightLine(vk::Vec3 targetCenter)
{
    const vk::Camera* camera = vk::Camera::main(scene());
    vk::SceneObject* mountObject = gunMount.Get();
    ResolveWeaponLocators();
    if (!camera || !mountObject || !barrelLocation || !alignIronSights)
        return ComputeCalibrationCorrection(targetCenter);
    const vk::Vec3 eye = camera->transform().position();
    const vk::Vec3 toTarget = targetCenter - eye;
    if (glm::dot(toTarget, toTarget) <= 1e-4f)
        return ComputeCalibrationCorrection(targetCenter);
    // Aim the camera at the target, align the sights there, measure, and put everything back.
    vk::Transform& cameraTransform = camera->transform();
    vk::Transform& mount = mountObject->transform();
    const vk::Quat cameraRotation = cameraTransform.rotation();
    const vk::Vec3 mountPosition = mount.localPosition();
    const vk::Quat mountRotation = mount.localRotation();
    const bool aligned = ironSightsAligned;
    cameraTransform.SetRotation(vk::math::LookRotation(glm::normalize(toTarget), vk::math::Up));
    ironSightsAligned = false;
    AlignIronSights();
    const vk::Quat correction = ComputeCalibrationCorrection(targetCenter);
    cameraTransform.SetRotation(cameraRotation);
    mount.SetLocalPosition(mountPosition);
    mount.SetLocalRotation(mountRotation);
    ironSightsAligned = aligned;
    UpdateRearSightPivotLocal();
    return correction;
}

// ---- adjustment mode ----

void WeaponView::RestartDebugSightBase(vk::Vec2 offset, vk::Vec3 rotation)
{
    // The mode adjusts height and pitch only: the side offset and the yaw stay at zero.
    debugBaseIronSightOffset = {0, offset.y};
    debugBaseIronSightRotationOffset = {rotation.x, 0, rotation.z};
    debugRearSightPixels = debugFrontSightPixels = {0, 0};
}

void WeaponView::ForgetSessionCalibration()
{
    calibrationActive = false;
    calibratedIronSightOffset = {0, 0};
    calibratedIronSightRotation = {0, 0, 0};
    SightCalibration::Clear();
}

void WeaponView::SetDebugSightAdjustments(bool enabled)
{
    if (enabled) {
        if (debugSightAdjustActive)
            return;
        debugSavedIronSightOffset = ironSightOffset;
        debugSavedIronSightRotationOffset = ironSightRotationOffset;
        debugSavedDistanceScaleRange = distanceScaleRange;
        debugSavedDistanceScaleFactor = distanceScaleFactor;
        debugSavedBaseAimRandomPitch = baseAimRandomPitch;
        debugSavedBaseAimRandomYaw = baseAimRandomYaw;
        debugSavedBaseAimRandomRoll = baseAimRandomRoll;
        debugSavedUseTiltForSightPitch = useTiltForSightPitch;
        debugSightAdjustActive = true;
        if (calibrationActive)
            RestartDebugSightBase(calibratedIronSightOffset, calibratedIronSightRotation);
        else
            RestartDebugSightBase(ironSightOffset, ironSightRotationOffset);
        // A still picture: no tilt steering, no forward push, no hand jitter.
        useTiltForSightPitch = false;
        distanceScaleFactor = 0;
        distanceScaleRange = {1, 1};
        baseAimRandomPitch = baseAimRandomYaw = baseAimRandomRoll = 0;
        baseAimJitterSet = true;
        baseAimJitterEuler = {0, 0, 0};
        ResetTipAdjustState(true);
        ApplyDebugSightAdjustments();
        return;
    }
    if (!debugSightAdjustActive)
        return;
    debugSightAdjustActive = false;
    ironSightOffset = calibrationActive ? calibratedIronSightOffset : debugSavedIronSightOffset;
    ironSightRotationOffset = calibrationActive ? calibratedIronSightRotation : debugSavedIronSightRotationOffset;
    distanceScaleRange = debugSavedDistanceScaleRange;
    distanceScaleFactor = debugSavedDistanceScaleFactor;
    baseAimRandomPitch = debugSavedBaseAimRandomPitch;
    baseAimRandomYaw = debugSavedBaseAimRandomYaw;
    baseAimRandomRoll = debugSavedBaseAimRandomRoll;
    useTiltForSightPitch = debugSavedUseTiltForSightPitch;
    debugRearSightPixels = debugFrontSightPixels = {0, 0};
    ironSightsAligned = false;
    ResetTipAdjustState(true);
}

void WeaponView::ApplyDebugSightAdjustments()
{
    if (!debugSightAdjustActive)
        return;
    const vk::Camera* camera = vk::Camera::main(scene());
    if (!camera) {
        ironSightsAligned = false;
        return;
    }
    const vk::Vec2 distances = GetSightFocusDistances();
    const float rearY = PixelsToWorld(camera, distances.x, debugRearSightPixels).y;
    const float frontY = PixelsToWorld(camera, distances.y, debugFrontSightPixels).y;
    const float frontAngle = std::atan2(frontY, distances.y) * vk::math::Rad2Deg;
    ironSightOffset = {debugBaseIronSightOffset.x, debugBaseIronSightOffset.y + rearY};
    ironSightRotationOffset = {debugBaseIronSightRotationOffset.x - frontAngle, debugBaseIronSightRotationOffset.y,
                               debugBaseIronSightRotationOffset.z};
    ironSightsAligned = false;
    if (AlignIronSights())
        CaptureMountDefaults();
}

void WeaponView::NudgeDebugRearSightPixels(vk::Vec2 delta)
{
    if (!debugSightAdjustActive)
        return;
    debugRearSightPixels += delta;
    ApplyDebugSightAdjustments();
}

void WeaponView::NudgeDebugFrontSightPixels(vk::Vec2 delta)
{
    if (!debugSightAdjustActive)
        return;
    debugFrontSightPixels += delta;
    ApplyDebugSightAdjustments();
}

bool WeaponView::TryGetDebugSightReadout(vk::Vec2& rearPixels, vk::Vec2& frontPixels, vk::Vec2& offsetMeters,
                                         vk::Vec3& rotationDegrees) const
{
    if (!debugSightAdjustActive) {
        rearPixels = frontPixels = offsetMeters = {0, 0};
        rotationDegrees = {0, 0, 0};
        return false;
    }
    rearPixels = debugRearSightPixels;
    frontPixels = debugFrontSightPixels;
    offsetMeters = ironSightOffset;
    rotationDegrees = ironSightRotationOffset;
    return true;
}

void WeaponView::CommitCalibrationFromDebug(vk::Vec3 targetCenter)
{
    if (!debugSightAdjustActive)
        return;
    const vk::Quat correction = ComputeCalibrationCorrection(targetCenter);
    SightCalibration::SetCorrection(correction);
    calibratedIronSightOffset = ironSightOffset;
    calibratedIronSightRotation = ironSightRotationOffset;
    calibrationActive = true;
    // Later nudges start from the committed sights, so none is counted twice.
    RestartDebugSightBase(ironSightOffset, ironSightRotationOffset);
    debugSavedIronSightOffset = ironSightOffset;
    debugSavedIronSightRotationOffset = ironSightRotationOffset;
    SightCalibrationPrefs::Save(GetCalibrationScopeId(),
                                {calibratedIronSightOffset, calibratedIronSightRotation, SightCalibration::Correction()});
}

} // namespace velkaro
