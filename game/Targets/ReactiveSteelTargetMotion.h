#pragma once
// The reaction of one struck steel part (or its hinge parent): a fall, a swing or nothing, optionally
// a return to the rest pose with a slight overshoot, and the steel ping. Sits on the moving node; the
// plinking course attaches and configures it, and whoever scores a hit on the steel calls TriggerHit
// afterwards. All poses are local rotations of the node relative to its parent. The motions are
// routines this component owns: disabling or destroying it ends them where they are.
//
// While a part is moving it can be made unhittable by switching off the colliders on its own node
// (not its children): for good after the first hit, or only until it is back at rest.
#include "Targets/ReactiveSteelMotionType.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vk {
class AudioSource;
}

namespace velkaro {

class ReactiveSteelTargetMotion : public vk::Component {
public:
    // The ping's own source is placed on the plate: it is heard from the plate's side, softer with
    // distance (the clip's level holds at PingMinDistance, then falls 6 dB per doubling), and late by
    // the sound's travel time to the listener.
    static constexpr float PingMinDistance = 5.0f, PingMaxDistance = 64.0f;

    // Takes the kind of motion and its settings (clamped to their ranges; a degenerate axis gives the
    // default axis), then captures the rest pose if it was not yet captured.
    void Configure(ReactiveSteelMotionType type, bool oneShot, bool disableCollider, bool enableHitAudio,
                   bool returnAfterHit, bool disableDuringMotion, float durationSeconds, float fallAngleDegrees,
                   float swingAngleDegrees, float audioVolume, float returnDelaySeconds,
                   float returnDurationSeconds, float overshoot, vk::Vec3 customFallAxisLocal,
                   vk::Vec3 customSwingAxisLocal);
    // Reacts to one hit. A single-use part reacts only once; a paddle ignores hits while it swings (and,
    // with a return, until it is back). A fall or return in progress restarts from where it is.
    void TriggerHit();
    // Stores the current local rotation as the rest pose, unless one was captured already.
    void CaptureRestRotation();
    void SetCollidersEnabled(bool enabled);
    // Switches the colliders off for good; only the first call acts.
    void DisableColliders();
    // Whether a hit motion (and the return it leads into) is running.
    bool IsMoving() const;

    // Back-easing: rises past 1 before settling on it at t = 1; `overshoot` 0..1 adds to the classic 1.70158.
    static float EaseOutBack(float t, float overshoot);
    // The shared steel ping "SteelPing".
    static vk::AudioClipPtr GetSteelPingClip();

    void Awake() override;
    bool WantsUpdate() const override { return false; }

    ReactiveSteelMotionType motionType = ReactiveSteelMotionType::None;
    bool singleUse = false;
    bool disableColliderAfterHit = false;
    bool disableColliderDuringMotion = false;
    float fallBackAngle = 72;
    float swingAngle = 55;
    vk::Vec3 fallAxisLocal{1, 0, 0};  // in the node's own frame
    vk::Vec3 swingAxisLocal{0, 1, 0}; // in the parent's frame
    float animationDuration = 0.12f;
    bool returnToRest = false;
    float returnDelay = 0.26f;
    float returnDuration = 0.58f;
    float returnOvershoot = 0.1f;
    bool playHitAudio = false;
    float hitVolume = 0.5f;
    // The plate's size across its face (metres), which sets the ping's pitch; 0 measures it from the
    // node's renderers at the first ping.
    float plateSize = 0;
    vk::Quat restLocalRotation{1, 0, 0, 0};
    bool restRotationCaptured = false;
    bool hasTriggered = false;
    bool swingToRight = false;
    bool collidersDisabled = false;
    float pendingSwingDelta = 0;
    vk::Ref<vk::AudioSource> hitAudioSource;
    vk::RoutineId motionRoutine = 0;

private:
    // The pose this hit ends in; also decides the swing's side and signed angle.
    vk::Quat GetTargetRotation();
    vk::Routine AnimateToLocalRotation(vk::Quat end);
    vk::Routine AnimateSwingToLocalRotation(vk::Quat end, float deltaDegrees, vk::Vec3 axis);
    vk::Routine ReturnToRestAfterDelay();
    // What follows the end pose of an animated hit: the return, or the colliders back on.
    vk::Routine FinishMotion();
    void PlayHitAudio();
    // The face size of what the node draws: the geometric mean of its two larger extents.
    float MeasurePlateSize() const;
    vk::Vec3 FallAxis() const;
    vk::Vec3 SwingAxis() const;
    bool CollidersOffOnlyDuringMotion() const
    {
        return disableColliderDuringMotion && !disableColliderAfterHit && !collidersDisabled;
    }
};

} // namespace velkaro
