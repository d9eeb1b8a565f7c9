/*
 * Turns one hit on a steel part into a sound, a collider change and a timed rotation. TriggerHit
 * filters the hit, asks GetTargetRotation for the end pose and starts one of two animation
 * routines; these hand over to FinishMotion, which either runs the return or restores the
 * colliders. The poses build on the rest rotation, so it has to be captured before the first
 * motion. The id in motionRoutine stays set until the whole chain is over, which is how IsMoving
 * covers the return as well.
 */
#include "Targets/ReactiveSteelTargetMotion.h"

#include "Audio/SoundRecipes.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velkaro {

namespace {
// Compared with a squared length, so axes up to 0.01 long count as degenerate.
constexpr float DegenerateAxisSquared = 1e-4f;
constexpr float InstantMotionSeconds = 0.001f;
constexpr float MinimumAnimationSeconds = 0.01f;
constexpr float MinimumReturnSeconds = 0.01f;

vk::Vec3 NormalizedOr(vk::Vec3 axis, vk::Vec3 fallback)
{
    const float lengthSquared = glm::dot(axis, axis);
    return lengthSquared <= DegenerateAxisSquared ? fallback : axis / std::sqrt(lengthSquared);
}

float SmoothStep01(float t)
{
    // The curve starts and ends with zero slope, so the part eases in and out: t = 0.25 gives
    // 0.0625 * 2.5 = 0.156. The clamp absorbs a last frame that runs past the duration.
    t = vk::math::Clamp01(t);
    return t * t * (3 - 2 * t);
}
} // namespace

void ReactiveSteelTargetMotion::Awake() { CaptureRestRotation(); }

void ReactiveSteelTargetMotion::Configure(ReactiveSteelMotionType type, bool oneShot, bool disableCollider,
                                          bool enableHitAudio, bool returnAfterHit, bool disableDuringMotion,
                                          float durationSeconds, float fallAngleDegrees, float swingAngleDegrees,
                                          float audioVolume, float returnDelaySeconds, float returnDurationSeconds,
                                          float overshoot, vk::Vec3 customFallAxisLocal, vk::Vec3 customSwingAxisLocal)
{
    motionType = type;
    singleUse = oneShot;
    disableColliderAfterHit = disableCollider;
    disableColliderDuringMotion = disableDuringMotion;
    playHitAudio = enableHitAudio;
    returnToRest = returnAfterHit;
    animationDuration = std::max(durationSeconds, 0.0f);
    fallBackAngle = std::max(fallAngleDegrees, 0.0f);
    swingAngle = std::max(swingAngleDegrees, 0.0f);
    fallAxisLocal = NormalizedOr(customFallAxisLocal, vk::math::Right);
    swingAxisLocal = NormalizedOr(customSwingAxisLocal, vk::math::Up);
    hitVolume = vk::math::Clamp01(audioVolume);
    returnDelay = std::max(returnDelaySeconds, 0.0f);
    returnDuration = std::max(returnDurationSeconds, MinimumReturnSeconds);
    returnOvershoot = vk::math::Clamp01(overshoot);
    // Has no effect once Awake has captured the pose, so configuring again while the part is
    // tipped does not make the tipped pose its rest.
    CaptureRestRotation();
}

void ReactiveSteelTargetMotion::CaptureRestRotation()
{
    // The first pose wins. TriggerHit calls this at each accepted hit, and capturing anew in
    // mid-fall would let the falls add up.
    if (restRotationCaptured)
        return;
    restLocalRotation = transform().localRotation();
    restRotationCaptured = true;
}

// A nonzero id is not proof enough: a routine that was ended early never reached the line that
// clears it.
bool ReactiveSteelTargetMotion::IsMoving() const { return motionRoutine != 0 && IsRoutineRunning(motionRoutine); }

void ReactiveSteelTargetMotion::TriggerHit()
{
    if (singleUse && hasTriggered)
        return;
    // Has to come before GetTargetRotation, which flips the paddle's side; an ignored hit must
    // leave the side as it is.
    if (motionType == ReactiveSteelMotionType::SwingSideToSide && IsMoving())
        return;
    CaptureRestRotation();
    if (playHitAudio)
        PlayHitAudio();
    if (disableColliderAfterHit)
        DisableColliders();
    else if (disableColliderDuringMotion)
        SetCollidersEnabled(false);
    if (singleUse)
        hasTriggered = true;

    // Call this once per accepted hit: besides the end pose it flips swingToRight and sets
    // pendingSwingDelta, which is read below.
    const vk::Quat end = GetTargetRotation();
    if (animationDuration <= InstantMotionSeconds) {
        transform().SetLocalRotation(end);
        if (returnToRest)
            StartRoutine(ReturnToRestAfterDelay());
        else if (CollidersOffOnlyDuringMotion())
            SetCollidersEnabled(true);
        return;
    }

    // Two routines would otherwise both write the local rotation. The new one starts from whatever
    // pose the stopped one left.
    if (motionRoutine != 0)
        StopRoutine(motionRoutine);
    motionRoutine = 0;
    // Here the small constant is a limit in degrees: a swing with practically no angle takes the
    // plain interpolation instead.
    if (motionType == ReactiveSteelMotionType::SwingSideToSide && std::abs(pendingSwingDelta) > InstantMotionSeconds)
        motionRoutine = StartRoutine(AnimateSwingToLocalRotation(end, pendingSwingDelta, SwingAxis()));
    else
        motionRoutine = StartRoutine(AnimateToLocalRotation(end));
}

vk::Vec3 ReactiveSteelTargetMotion::FallAxis() const { return NormalizedOr(fallAxisLocal, vk::math::Right); }
vk::Vec3 ReactiveSteelTargetMotion::SwingAxis() const { return NormalizedOr(swingAxisLocal, vk::math::Up); }

vk::Quat ReactiveSteelTargetMotion::GetTargetRotation()
{
    switch (motionType) {
    case ReactiveSteelMotionType::SwingSideToSide: {
        swingToRight = !swingToRight;
        // With a swing angle of 55 the first hit gives +55 and ends at rest turned by 55; the
        // second gives -55 and ends at rest.
        pendingSwingDelta = swingToRight ? swingAngle : -swingAngle;
        // The paddle alternates between rest and rest turned by the swing angle about the hinge.
        return vk::math::AngleAxis(swingToRight ? swingAngle : 0.0f, SwingAxis()) * restLocalRotation;
    }
    case ReactiveSteelMotionType::FallHorizontal:
        pendingSwingDelta = 0;
        // Multiplying on the right turns about an axis in the node's own rest frame, unlike the
        // swing, whose axis on the left belongs to the parent's frame. The quarter turn is fixed
        // and ignores fallBackAngle.
        return restLocalRotation * vk::math::AngleAxis(-90.0f, FallAxis());
    case ReactiveSteelMotionType::FallBack:
        pendingSwingDelta = 0;
        return restLocalRotation * vk::math::AngleAxis(-fallBackAngle, FallAxis());
    case ReactiveSteelMotionType::None:
        break;
    }
    pendingSwingDelta = 0;
    // A part that stays put ends where it already is, but still runs through the animation and
    // FinishMotion, so its collider and return settings apply.
    return transform().localRotation();
}

vk::Routine ReactiveSteelTargetMotion::AnimateToLocalRotation(vk::Quat end)
{
    // TriggerHit sends durations above 0.001 s here, so a setting of 0.005 s plays as 0.01 s.
    const float duration = std::max(animationDuration, MinimumAnimationSeconds);
    const vk::Quat start = transform().localRotation();
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += time().deltaTime;
        transform().SetLocalRotation(vk::math::Slerp(start, end, SmoothStep01(elapsed / duration)));
        co_await vk::NextFrame();
    }
    // Sets the end pose exactly, whatever the last frame's step was.
    transform().SetLocalRotation(end);
    // The id is cleared after the return has finished, so a paddle refuses hits until then.
    co_await FinishMotion();
    motionRoutine = 0;
}

vk::Routine ReactiveSteelTargetMotion::AnimateSwingToLocalRotation(vk::Quat end, float deltaDegrees, vk::Vec3 axis)
{
    // Turning by a growing angle about the hinge, rather than interpolating between the two poses,
    // keeps a half-turn swing going the way it was struck instead of the shorter way round.
    const float duration = std::max(animationDuration, MinimumAnimationSeconds);
    const vk::Quat start = transform().localRotation();
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += time().deltaTime;
        const float s = SmoothStep01(elapsed / duration);
        // The whole angle so far is applied to the fixed start pose, so rounding does not build up
        // from frame to frame.
        transform().SetLocalRotation(vk::math::AngleAxis(deltaDegrees * s, axis) * start);
        co_await vk::NextFrame();
    }
    transform().SetLocalRotation(end);
    co_await FinishMotion();
    motionRoutine = 0;
}

vk::Routine ReactiveSteelTargetMotion::FinishMotion()
{
    // With a return the colliders stay off for longer: ReturnToRestAfterDelay switches them on
    // once the part is back.
    if (returnToRest)
        co_await ReturnToRestAfterDelay();
    else if (CollidersOffOnlyDuringMotion())
        SetCollidersEnabled(true);
}

vk::Routine ReactiveSteelTargetMotion::ReturnToRestAfterDelay()
{
    if (returnDelay > 0)
        co_await vk::WaitForSeconds(returnDelay);
    const float duration = std::max(returnDuration, MinimumReturnSeconds);
    const vk::Quat start = transform().localRotation();
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += time().deltaTime;
        const float u = vk::math::Clamp01(elapsed / duration);
        // The eased factor exceeds 1 on the way, so the interpolation must be the unclamped one
        // for the part to swing past rest and come back.
        transform().SetLocalRotation(vk::math::SlerpUnclamped(start, restLocalRotation, EaseOutBack(u, returnOvershoot)));
        co_await vk::NextFrame();
    }
    transform().SetLocalRotation(restLocalRotation);
    if (CollidersOffOnlyDuringMotion())
        SetCollidersEnabled(true);
}

float ReactiveSteelTargetMotion::EaseOutBack(float t, float overshoot)
{
    // With overshoot 0.1, k is 1.90158: t = 0 gives 0, t = 0.5 gives about 1.11, which is 11
    // percent past rest, and t = 1 gives exactly 1.
    const float k = 2 * overshoot + 1.70158f;
    const float x = t - 1;
    return 1 + x * x * (k + (k + 1) * x);
}

void ReactiveSteelTargetMotion::SetCollidersEnabled(bool enabled)
{
    std::vector<vk::Collider*> colliders;
    gameObject()->GetComponents<vk::Collider>(colliders);
    for (vk::Collider* collider : colliders)
        collider->SetEnabled(enabled);
}

void ReactiveSteelTargetMotion::DisableColliders()
{
    if (collidersDisabled)
        return;
    SetCollidersEnabled(false);
    // The flag also makes CollidersOffOnlyDuringMotion false, so the end of a motion does not
    // switch the colliders on again.
    collidersDisabled = true;
}

vk::AudioClipPtr ReactiveSteelTargetMotion::GetSteelPingClip() { return SoundRecipes::GetSteelPingClip(); }

float ReactiveSteelTargetMotion::MeasurePlateSize() const
{
    std::vector<vk::Renderer*> renderers;
    gameObject()->GetComponentsInChildren<vk::Renderer>(renderers);
    if (renderers.empty())
        return SoundRecipes::ReferencePlateSize;
    vk::Bounds bounds = renderers.front()->bounds();
    for (const vk::Renderer* r : renderers)
        bounds.Encapsulate(r->bounds());
    float e[3] = {bounds.extents.x, bounds.extents.y, bounds.extents.z};
    // Sorting makes the result independent of which way the plate faces along the axes: half
    // extents 0.1, 0.005 and 0.15 give sqrt(4 * 0.1 * 0.15), about 0.245.
    std::sort(e, e + 3);
    // Full sizes from half extents; the thinnest one is the plate's thickness.
    return std::sqrt(4 * e[1] * e[2]);
}

void ReactiveSteelTargetMotion::PlayHitAudio()
{
    vk::AudioSource* source = hitAudioSource.Get();
    if (!source) {
        source = gameObject()->AddComponent<vk::AudioSource>();
        source->spatialBlend = 1;
        source->rolloffMode = vk::AudioRolloffMode::Logarithmic;
        source->minDistance = PingMinDistance;
        source->maxDistance = PingMaxDistance;
        hitAudioSource = source;
    }
    // Measured once and then kept, so a later change of the node's scale does not alter the pitch.
    if (plateSize <= 0)
        plateSize = MeasurePlateSize();
    const vk::AudioSystem* system = scene().FindSystem<vk::AudioSystem>();
    // Without an audio system the distance is taken from the world origin.
    const vk::Vec3 ears = system ? system->ListenerPosition() : vk::Vec3(0);
    const double delay = glm::length(transform().position() - ears) / SoundRecipes::SpeedOfSound;
    source->PlayOneShot(SoundRecipes::GetSteelPingClip(plateSize, delay), hitVolume);
}

} // namespace velkaro
