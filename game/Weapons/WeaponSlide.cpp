/*
 * Moves the slide node between a captured rest position and that rest plus a travel vector. While
 * the finger drags, Follow places the slide by the finger's pull; otherwise it settles the slide
 * or starts a run home, and Blowback and Rack start runs from the weapon's events. They share one
 * routine id, and Follow leaves the slide alone while that routine runs. CaptureRest has to come
 * first, because the targets are computed from the rest.
 */
#include "Weapons/WeaponSlide.h"

#include "Input/RangeGestureInput.h"
#include "Weapons/PartMotion.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponViewRig.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <limits>

namespace velkaro {

void WeaponSlide::CaptureRest()
{
    if (rig_.slideTransform)
        defaultPosition_ = rig_.slideTransform->transform().localPosition();
}

vk::Vec3 WeaponSlide::RackOffset() const
{
    const vk::SceneObject* slide = rig_.slideTransform.Get();
    if (!settings_.useDynamicSlideAxis || !slide || !rig_.gunRoot)
        return settings_.slideRackOffset;
    const vk::Transform& t = slide->transform();
    const vk::Transform* frame = t.parent() ? t.parent() : &t;
    // The slide's own forward axis, expressed in the frame its local position is measured in. A
    // slide without a parent uses its own frame.
    vk::Vec3 d = frame->InverseTransformDirection(t.forward());
    // A squared length of 0.0001 is a length of 0.01: too short to give a direction. The gun
    // root's forward is tried next, then the fixed offset from the settings.
    if (glm::dot(d, d) <= 0.0001f)
        d = frame->InverseTransformDirection(rig_.gunRoot->transform().forward());
    if (glm::dot(d, d) <= 0.0001f)
        return settings_.slideRackOffset;
    const float distance = settings_.slideRackDistance > 0 ? settings_.slideRackDistance : glm::length(settings_.slideRackOffset);
    // The minus sign makes the travel run backwards: with d (0, 0, 1) and a distance of 0.04 the
    // offset is (0, 0, -0.04).
    return -glm::normalize(d) * distance;
}

float WeaponSlide::Pull() const
{
    const vk::SceneObject* slide = rig_.slideTransform.Get();
    if (!slide)
        return 0;
    const vk::Vec3 o = RackOffset();
    const float length = glm::length(o);
    if (length <= std::numeric_limits<float>::min())
        return 0;
    // Projects the displacement on the travel axis, so sideways movement does not count. With an
    // offset of (0, 0, -0.04) and the slide 0.01 behind its rest, along is 0.01 and the pull 0.25.
    const float along = glm::dot(slide->transform().localPosition() - defaultPosition_, o / length);
    return vk::math::Clamp01(along / length);
}

vk::Routine WeaponSlide::Run(vk::Ref<vk::SceneObject> node, vk::Vec3 start, vk::Vec3 end, float duration)
{
    // The floor keeps the division by d valid for a zero or negative duration.
    const float d = std::max(duration, 0.01f);
    float elapsed = 0;
    if (node)
        node->transform().SetLocalPosition(start);
    // The node is tested again after each wait, so the run ends by itself if the node goes away in
    // between.
    while (node) {
        elapsed += rig_.host.time().deltaTime;
        const float t = vk::math::Clamp01(elapsed / d);
        // Smoothstep: slow at both ends. At t = 0.25, s is 0.0625 * 2.5 = 0.156.
        const float s = t * t * (3 - 2 * t);
        if (elapsed >= d) {
            node->transform().SetLocalPosition(end);
            break;
        }
        node->transform().SetLocalPosition(vk::math::Lerp(start, end, s));
        co_await vk::NextFrame();
    }
    routine_ = 0;
}

void WeaponSlide::StopRun()
{
    rig_.host.StopRoutine(routine_);
    routine_ = 0;
}

void WeaponSlide::StartRun(vk::Vec3 start, vk::Vec3 end, float duration)
{
    // The old run is stopped first; two runs would write the same position in turn.
    StopRun();
    if (rig_.slideTransform)
        routine_ = rig_.host.StartRoutine(Run(rig_.slideTransform, start, end, duration));
}

void WeaponSlide::Follow(bool rotated)
{
    vk::SceneObject* slide = rig_.slideTransform.Get();
    RangeGestureInput* gestures = rig_.gestureInput.Get();
    WeaponState* state = rig_.weaponState.Get();
    const bool locked = state && state->IsSlideLocked();
    const bool rack = gestures && gestures->RackTriggered();
    const vk::Vec3 o = RackOffset();

    if (slide && gestures) {
        if (rotated && gestures->IsTouchingGun() && gestures->SlideDragActive()) {
            StopRun();
            slide->transform().SetLocalPosition(defaultPosition_ + o * gestures->SlidePull());
            manualActive_ = true;
        } else if (manualActive_) {
            manualActive_ = false;
            // The finger has just let go. If this was a rack, Rack decides where the slide goes,
            // and a run already under way is left to finish.
            if (!rack && !rig_.host.IsRoutineRunning(routine_)) {
                if (locked)
                    slide->transform().SetLocalPosition(defaultPosition_ + o);
                else
                    StartRun(slide->transform().localPosition(), defaultPosition_, settings_.slideReturnDuration);
            }
        }
    }
    // With no drag, rack or run the slide is put on its end position each frame, so a change of
    // the lock state shows even when no event moved the slide.
    if (slide && state && !manualActive_ && !rack && !rig_.host.IsRoutineRunning(routine_)) {
        if (locked)
            slide->transform().SetLocalPosition(defaultPosition_ + o);
        else if (!hasFireAnimator_)
            slide->transform().SetLocalPosition(defaultPosition_);
    }
    if (gestures) {
        gestures->SetSlideLocked(locked);
        // A locked slide counts as fully pulled, so a drag on it starts from the back.
        if (locked && !gestures->SlideDragActive())
            gestures->ForceSlidePull(1);
        // Not during a drag: there the gesture's pull is what places the slide, and reading it
        // back would turn the result into its own source.
        if (slide && !gestures->SlideDragActive() && (locked || !hasFireAnimator_))
            gestures->SetSlidePull(Pull());
    }
}

void WeaponSlide::Blowback()
{
    if (!rig_.slideTransform || hasFireAnimator_)
        return;
    StopRun();
    const bool locked = rig_.weaponState && rig_.weaponState->IsSlideLocked();
    // The shot that empties the gun leaves the slide back on the slide stop.
    const vk::Vec3 offset = locked ? RackOffset() : settings_.slideFireOffset;
    // On the slide stop the end is the same point as the kick's furthest offset, so the slide does
    // not come home.
    const vk::Vec3 end = locked ? defaultPosition_ + offset : defaultPosition_;
    routine_ = rig_.host.StartRoutine(
        PositionKick(rig_.host, rig_.slideTransform, defaultPosition_, offset, settings_.slideFireDuration, end, &routine_));
}

WeaponSlide::RackResult WeaponSlide::Rack()
{
    manualActive_ = false;
    if (rig_.weapon && rig_.weapon->LastSlideActionWasRelease()) {
        if (rig_.slideTransform)
            StartRun(rig_.slideTransform->transform().localPosition(), defaultPosition_, settings_.slideReturnDuration);
        return RackResult::Released;
    }
    vk::SceneObject* slide = rig_.slideTransform.Get();
    if (!slide)
        return RackResult::NoSlide;
    const vk::Vec3 o = RackOffset();
    const bool locked = rig_.weaponState && rig_.weaponState->IsSlideLocked();
    const vk::Vec3 end = locked ? defaultPosition_ + o : defaultPosition_;
    const vk::Vec3 from = slide->transform().localPosition();
    const float length = glm::length(o);
    // A run is worth starting only over a visible distance: more than 5% of the travel and at
    // least 0.0005. With a travel of 0.04 the limit is 0.002; anything nearer is set on the end
    // position at once.
    if (length > std::numeric_limits<float>::min() && glm::distance(from, end) > std::max(0.05f * length, 0.0005f)) {
        StartRun(from, end, settings_.rackDuration);
    } else {
        StopRun();
        slide->transform().SetLocalPosition(end);
    }
    return RackResult::Racked;
}

} // namespace velkaro
