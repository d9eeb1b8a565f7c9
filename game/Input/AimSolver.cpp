/*
 * Blends the sensor's orientation, the swipe angles and a fading hold offset into one aim rotation
 * per Update. The order of the branches decides who controls the aim: a fixed aim wins, then a
 * held touch, and only then does the sensor steer. SnapToSensor and SetFixedAim drop the hold
 * offset, because it was measured against the aim they replace.
 */
#include "Input/AimSolver.h"

#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cmath>

namespace velkaro {

namespace {

bool IsFinite(const vk::Quat& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Angle to the identity in degrees, with float noise near the identity read as exactly 0.
float AngleFromIdentity(const vk::Quat& q)
{
    const float dot = std::fabs(q.w);
    // This limit corresponds to about 0.16 degrees, so smaller angles come back as 0.
    if (dot > 0.999999f)
        return 0;
    return 2.0f * std::acos(std::min(dot, 1.0f)) * vk::math::Rad2Deg;
}

bool IsHeld()
{
    vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return false;
    const vk::Input& input = engine->input();
    return input.touchCount() > 0 || input.GetMouseButton(0);
}

} // namespace

void AimSolver::Configure(SensorInputService* inputService, float sensitivityOverride)
{
    if (inputService)
        sensorInput = inputService;
    if (sensitivityOverride > 0)
        sensitivity = sensitivityOverride;
}

void AimSolver::SetGyroSensitivityMultiplier(float multiplier)
{
    // NaN falls to the floor as well.
    gyroSensitivityMultiplier = multiplier >= 0.1f ? multiplier : 0.1f;
}

vk::Quat AimSolver::GetGyroAdjustedOrientation(const vk::Quat& raw) const
{
    // Unclamped, because a multiplier above 1 must turn past raw: at 1.5 a 20 degree rotation
    // becomes 30.
    return vk::math::SlerpUnclamped(vk::math::Identity(), raw, gyroSensitivityMultiplier);
}

vk::Quat AimSolver::GetOffsetRotation() const { return vk::math::Euler(swipeAngles.x, swipeAngles.y, 0); }

void AimSolver::CaptureReleaseOffset(const vk::Quat& raw)
{
    const vk::Quat target = GetOffsetRotation() * raw;
    // Chosen so that offset * target equals the present aim. raw must already be scaled by the
    // gyro sensitivity, as in Update.
    releaseHoldOffset = aimRotation_ * glm::inverse(target);
    hasReleaseHoldOffset = true;
}

void AimSolver::ApplySwipeDelta(vk::Vec2 deltaPixels, float pitchClampOverride)
{
    const float clamp = pitchClampOverride > 0 ? pitchClampOverride : maxPitch;
    // Only the pitch is limited. At 0.08 degrees per pixel, dragging up by 100 pixels takes 8
    // degrees off it.
    swipeAngles.x = std::clamp(swipeAngles.x - deltaPixels.y * swipeSensitivity, -clamp, clamp);
    swipeAngles.y += deltaPixels.x * swipeSensitivity;
}

void AimSolver::SnapToSensor()
{
    SensorInputService* sensor = sensorInput.Get();
    if (!sensor)
        return;
    hasReleaseHoldOffset = false;
    releaseHoldOffset = vk::math::Identity();
    const vk::Quat aim = GetOffsetRotation() * GetGyroAdjustedOrientation(sensor->RawOrientation());
    if (IsFinite(aim))
        aimRotation_ = aim;
    // A hold restores frozenRotation in each Update, so without this the snap would be undone.
    if (frozen)
        frozenRotation = aimRotation_;
}

void AimSolver::SetRestAimToward(vk::Vec3 eye, vk::Vec3 point)
{
    const vk::Vec3 toPoint = point - eye;
    if (glm::dot(toPoint, toPoint) <= 1e-8f) {
        restAngles = {0, 0};
        return;
    }
    const vk::Vec3 e = vk::math::EulerAngles(vk::math::LookRotation(glm::normalize(toPoint), vk::math::Up));
    // A pitch of 350 becomes -10; left as 350, it would be clamped to the upper limit by the next
    // swipe.
    const auto signedAngle = [](float degrees) { return degrees > 180 ? degrees - 360 : degrees; };
    restAngles = {signedAngle(e.x), signedAngle(e.y)};
}

void AimSolver::SetFixedAim(const vk::Quat& rotation, bool clearSwipe)
{
    hasReleaseHoldOffset = false;
    fixedAim = true;
    // ClearFixedAim only drops the flag, so the aim later eases from this rotation towards the
    // sensor's.
    fixedAimRotation = aimRotation_ = rotation;
    frozen = false;
    releaseHoldOffset = vk::math::Identity();
    if (clearSwipe)
        swipeAngles = {0, 0};
}

void AimSolver::Update()
{
    SensorInputService* sensor = sensorInput.Get();
    if (!sensor)
        return;
    if (fixedAim) {
        aimRotation_ = fixedAimRotation;
        return;
    }
    const vk::Quat raw = GetGyroAdjustedOrientation(sensor->RawOrientation());
    if (!IsFinite(raw))
        return; // keep the last good aim

    if (freezeOnTouchHold && IsHeld()) {
        if (frozen) {
            aimRotation_ = frozenRotation;
        } else {
            frozen = true;
            frozenRotation = aimRotation_;
        }
        return;
    }
    if (frozen) {
        frozen = false;
        // Captured before the target is built, so the first free frame aims where the hold left
        // off.
        CaptureReleaseOffset(raw);
    }

    const float dt = time().deltaTime;
    vk::Quat target = GetOffsetRotation() * raw;
    if (hasReleaseHoldOffset) {
        const vk::Quat offset = releaseHoldOffset;
        target = offset * target;
        // The decayed offset applies from the next frame on.
        const float k = std::max(0.0f, holdReleaseOffsetReturnSpeed);
        // At speed 5.5 and a 0.02 second frame, 11 percent of the offset goes per frame.
        releaseHoldOffset = k > 0 ? vk::math::Slerp(offset, vk::math::Identity(), k * dt) : vk::math::Identity();
        if (AngleFromIdentity(releaseHoldOffset) <= 0.05f) {
            releaseHoldOffset = vk::math::Identity();
            hasReleaseHoldOffset = false;
        }
    }
    // With sensitivity 6 at 60 frames per second, each frame covers a tenth of the remaining way.
    aimRotation_ = vk::math::Slerp(aimRotation_, target, dt * sensitivity);
}

} // namespace velkaro
