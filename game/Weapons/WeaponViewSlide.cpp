// WeaponView's slide: it follows the finger while drawn back, blows back on a shot, runs home after a
// drag or a slide release, is animated through a rack and stays back while the slide stop holds it.
// The animated position is fed back to the gesture recogniser every frame, so that a drag continues
// from where the player sees the slide. The mechanical truth is WeaponState's; this is presentation.
#include "Input/RangeGestureInput.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Scene.h"

#include <limits>

namespace velkaro {

// Gives the full rearward travel as an offset to add to defaultSlidePosition. With the dynamic
// axis it points against the slide's own forward direction, expressed in its parent's frame: a
// forward of (0, 0, 1) and a distance of 0.03 give (0, 0, -0.03).
vk::Vec3 WeaponView::GetSlideRackOffset() const
{
    const vk::SceneObject* slide = slideTransform.Get();
    if (!useDynamicSlideAxis || !slide || !gunRoot)
        return slideRackOffset;
    const vk::Transform& t = slide->transform();
    const vk::Transform* frame = t.parent() ? t.parent() : &t;
    vk::Vec3 d = frame->InverseTransformDirection(t.forward());
    // A direction shorter than 0.01 (the test is on the squared length) is too small to normalise
    // reliably. The gun root's forward is tried next, and after that the fixed offset is used.
    if (glm::dot(d, d) <= 0.0001f)
        d = frame->InverseTransformDirection(gunRoot->transform().forward());
    if (glm::dot(d, d) <= 0.0001f)
        return slideRackOffset;
    // A distance of zero or less means that none is set, so the length of the fixed offset is used
    // along the computed axis.
    const float distance = slideRackDistance > 0 ? slideRackDistance : glm::length(slideRackOffset);
    return -glm::normalize(d) * distance;
}

// Projects the slide's displacement from rest onto the travel and returns the fraction covered.
// With a travel of 0.04 and the slide 0.03 along it, the result is 0.75; sideways shift does not
// count, and a slide ahead of rest gives 0.
float WeaponView::GetSlidePull() const
{
    const vk::SceneObject* slide = slideTransform.Get();
    if (!slide)
        return 0;
    const vk::Vec3 o = GetSlideRackOffset();
    const float length = glm::length(o);
    // Without any travel there is no direction, and the divisions below would be by zero.
    if (length <= std::numeric_limits<float>::min())
        return 0;
    const float along = glm::dot(slide->transform().localPosition() - defaultSlidePosition, o / length);
    return vk::math::Clamp01(along / length);
}

vk::Routine WeaponView::SlideRun(vk::Ref<vk::SceneObject> node, vk::Vec3 start, vk::Vec3 end, float duration)
{
    // The lower bound keeps a duration of zero from dividing by zero; such a run still finishes,
    // after about a hundredth of a second.
    const float d = std::max(duration, 0.01f);
    float elapsed = 0;
    if (node)
        node->transform().SetLocalPosition(start);
    // The reference is tested again after every wait, because the node may be gone by the next
    // frame.
    while (node) {
        elapsed += time().deltaTime;
        const float t = vk::math::Clamp01(elapsed / d);
        // Smoothstep easing: slow at both ends, so a quarter of the time covers only about 0.16 of
        // the way.
        const float s = t * t * (3 - 2 * t);
        if (elapsed >= d) {
            node->transform().SetLocalPosition(end);
            break;
        }
        node->transform().SetLocalPosition(vk::math::Lerp(start, end, s));
        co_await vk::NextFrame();
    }
    slideRoutine = 0;
}

void WeaponView::StartSlideRun(vk::Vec3 start, vk::Vec3 end, float duration)
{
    // The old run has to stop first, or two routines would write the slide's position in the same
    // frame.
    StopRoutine(slideRoutine);
    slideRoutine = 0;
    if (slideTransform)
        slideRoutine = StartRoutine(SlideRun(slideTransform, start, end, duration));
}

// Runs in a fixed order: follow the finger, handle the moment it lets go, settle an idle slide,
// then report to the gestures. The report comes last so that it measures the position just set.
void WeaponView::UpdateSlideFollow(bool rotated)
{
    vk::SceneObject* slide = slideTransform.Get();
    RangeGestureInput* gestures = gestureInput.Get();
    WeaponState* state = weaponState.Get();
    const bool locked = state && state->IsSlideLocked();
    const bool rack = gestures && gestures->RackTriggered();
    const vk::Vec3 o = GetSlideRackOffset();

    if (slide && gestures) {
        if (rotated && gestures->IsTouchingGun() && gestures->SlideDragActive()) {
            StopRoutine(slideRoutine);
            slideRoutine = 0;
            slide->transform().SetLocalPosition(defaultSlidePosition + o * gestures->SlidePull());
            manualSlideActive = true;
        } else if (manualSlideActive) {
            // Reached once per drag, on the first update after it ends. If a rack triggered, the
            // slide is left alone for HandleRack to move; otherwise it goes to the slide stop or
            // runs home.
            manualSlideActive = false;
            if (!rack && !IsRoutineRunning(slideRoutine)) {
                if (locked)
                    slide->transform().SetLocalPosition(defaultSlidePosition + o);
                else
                    StartSlideRun(slide->transform().localPosition(), defaultSlidePosition, slideReturnDuration);
            }
        }
    }
    // An idle slide is put back in place on each update. With hasFireAnimator set, an unlocked
    // slide is not reset here, so a position set elsewhere is not overwritten.
    if (slide && state && !manualSlideActive && !rack && !IsRoutineRunning(slideRoutine)) {
        if (locked)
            slide->transform().SetLocalPosition(defaultSlidePosition + o);
        else if (!hasFireAnimator)
            slide->transform().SetLocalPosition(defaultSlidePosition);
    }
    if (gestures) {
        gestures->SetSlideLocked(locked);
        if (locked && !gestures->SlideDragActive())
            gestures->ForceSlidePull(1);
        if (slide && !gestures->SlideDragActive() && (locked || !hasFireAnimator))
            gestures->SetSlidePull(GetSlidePull());
    }
}

void WeaponView::StartSlideBlowback()
{
    if (!slideTransform || hasFireAnimator)
        return;
    StopRoutine(slideRoutine);
    slideRoutine = 0;
    // The lock state is read at the start of the blowback, so it must already reflect this shot
    // when the method is called.
    const bool locked = weaponState && weaponState->IsSlideLocked();
    // The shot that empties the gun leaves the slide back on the slide stop.
    const vk::Vec3 offset = locked ? GetSlideRackOffset() : slideFireOffset;
    const vk::Vec3 end = locked ? defaultSlidePosition + offset : defaultSlidePosition;
    slideRoutine =
        StartRoutine(PositionKick(slideTransform, defaultSlidePosition, offset, slideFireDuration, end, &slideRoutine));
}

// Handles both a slide release and a rack. A release runs the slide home and returns early, so it
// does not cock the hammer here; a rack does, whether or not there is a slide node.
void WeaponView::HandleRack()
{
    manualSlideActive = false;
    if (weapon && weapon->LastSlideActionWasRelease()) {
        if (slideTransform)
            StartSlideRun(slideTransform->transform().localPosition(), defaultSlidePosition, slideReturnDuration);
        return;
    }
    if (vk::SceneObject* slide = slideTransform.Get()) {
        const vk::Vec3 o = GetSlideRackOffset();
        const bool locked = weaponState && weaponState->IsSlideLocked();
        const vk::Vec3 end = locked ? defaultSlidePosition + o : defaultSlidePosition;
        const vk::Vec3 from = slide->transform().localPosition();
        const float length = glm::length(o);
        // Animates only when the slide is visibly away from its end: more than 5% of the travel,
        // and at least 0.0005. For a travel of 0.03 the threshold is 0.0015; closer than that, it
        // is simply set in place.
        if (length > std::numeric_limits<float>::min() && glm::distance(from, end) > std::max(0.05f * length, 0.0005f)) {
            StartSlideRun(from, end, rackDuration);
        } else {
            StopRoutine(slideRoutine);
            slideRoutine = 0;
            slide->transform().SetLocalPosition(end);
        }
    } else if (gunRoot) {
        // With no slide node to move, the whole gun is nudged by rackOffset and brought back to
        // its rest position.
        StopRoutine(activeRoutine);
        activeRoutine = 0;
        activeRoutine = StartRoutine(
            PositionKick(gunRoot, defaultLocalPosition, rackOffset, rackDuration, defaultLocalPosition, &activeRoutine));
    }
    SetHammerCocked(true);
}

void WeaponView::HandleDryFire() { DropHammer(false); }

} // namespace velkaro
