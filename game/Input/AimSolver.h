#pragma once
// AimSolver turns SensorInputService's orientation into the aim: scaled by the player's sensitivity,
// offset by swipes, held still while a finger (or the left mouse button) is down, blended back without
// a jump when it lifts, and smoothed over time. The camera rig reads AimRotation after all per-frame
// updates and applies it to the camera pivot.
//
// Lives on the root object for the whole run. RuntimeBootstrap calls Configure(sensor, 6) and applies
// the sensitivity preference; the gesture recogniser recenters and writes swipeAngles; the debug sight
// preset pins the aim with SetFixedAim. The sensor reference is not owned.
#include "Input/SensorInputService.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace velkaro {

class AimSolver : public vk::Component {
public:
    vk::Ref<SensorInputService> sensorInput;
    float sensitivity = 1;               // fraction per second of the way to the target
    float gyroSensitivityMultiplier = 1; // scales the device's rotation angle; never below 0.1
    float swipeSensitivity = 0.08f;      // degrees per screen pixel
    float maxPitch = 35;                 // default clamp of the swipe pitch, degrees
    bool freezeOnTouchHold = true;
    float holdReleaseOffsetReturnSpeed = 5.5f;
    vk::Vec2 swipeAngles{0, 0}; // x pitch, y yaw, degrees
    // The swipe offset a recenter returns to (x pitch, y yaw, degrees): the direction of the round's
    // target from the eye, so that the device at its reference pose puts the sights on the target. The
    // round start sets it; (0, 0), straight ahead and level, outside a round.
    vk::Vec2 restAngles{0, 0};
    bool frozen = false;
    vk::Quat frozenRotation{1, 0, 0, 0};
    vk::Quat releaseHoldOffset{1, 0, 0, 0};
    bool hasReleaseHoldOffset = false;
    bool fixedAim = false;
    vk::Quat fixedAimRotation{1, 0, 0, 0};

    vk::Quat AimRotation() const { return aimRotation_; }
    bool IsFixedAim() const { return fixedAim; }

    // A present inputService replaces the sensor; a sensitivityOverride above 0 replaces sensitivity.
    void Configure(SensorInputService* inputService, float sensitivityOverride);
    void SetGyroSensitivityMultiplier(float multiplier);

    // Jumps the aim to the sensor's current pose (no smoothing, no hold offset).
    void SnapToSensor();
    // raw with its rotation angle scaled by gyroSensitivityMultiplier (the axis is kept).
    vk::Quat GetGyroAdjustedOrientation(const vk::Quat& raw) const;
    // The swipe offset as a rotation.
    vk::Quat GetOffsetRotation() const;
    // Remembers the correction that keeps the aim where it is when a hold ends.
    void CaptureReleaseOffset(const vk::Quat& raw);
    // Screen y grows upwards, so dragging up pitches down. A pitchClampOverride not above 0 uses maxPitch.
    void ApplySwipeDelta(vk::Vec2 deltaPixels, float pitchClampOverride);
    void ResetSwipeOffset() { swipeAngles = restAngles; }
    // restAngles = the pitch and yaw that look from `eye` at `point` ((0, 0) when they coincide).
    void SetRestAimToward(vk::Vec3 eye, vk::Vec3 point);
    void SetFixedAim(const vk::Quat& rotation, bool clearSwipe);
    void ClearFixedAim() { fixedAim = false; }

    void Update() override;

private:
    vk::Quat aimRotation_{1, 0, 0, 0};
};

} // namespace velkaro
