/*
 * Keeps one of three focus planes and turns it, each frame, into a distance and blur strengths for
 * the effect on the camera. LateUpdate first lets the swipe and drag handlers change the plane,
 * then refreshes the selector and applies the blur, so a gesture shows its result in the same
 * frame. The two handlers keep separate finger and mouse state, and both report through
 * SetFocusPlane. While the gun is rotated they drop touch gestures, and the settings ignore the
 * plane. Configure can be called again to restart at the front sight.
 */
#include "UI/VisionFocusController.h"

#include "Input/RangeGestureInput.h"
#include "UI/DepthFocusBlurEffect.h"
#include "Weapons/WeaponView.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cmath>

namespace velkaro {

namespace {

constexpr vk::Vec2 DefaultSightFocusDistances{0.6f, 0.82f}; // rear, front: without a weapon view

// Makes a step past either end stay there: Target + 1 gives 3 and is cut to 2, Back - 1 gives -1
// and is raised to 0.
FocusPlane ClampPlane(int value) { return static_cast<FocusPlane>(std::clamp(value, 0, 2)); }

} // namespace

void VisionFocusController::Configure(vk::Camera* camera, RangeGestureInput* gestures, WeaponView* view,
                                      vk::SceneObject* farTarget, vk::SceneObject* selectorRoot, vk::Button* target,
                                      vk::Button* front, vk::Button* back, bool enabled)
{
    if (camera)
        aimCamera = camera;
    if (gestures)
        gestureInput = gestures;
    if (view)
        weaponView = view;
    farFocusTarget = farTarget;
    TakeSelector(selectorRoot, target, front, back);
    realLifeFocusEnabled = enabled;
    // Set directly, since SetFocusPlane would return early when the plane is already Front; the
    // rows are refreshed just below in either case.
    focusPlane = FocusPlane::Front;
    RefreshRows();
    BindListeners();
    UpdateIndicatorVisibility();
    EnsureBlurEffect();
    ApplyFocus();
}

// Updates the choice and the selector rows but not the blur, which follows at the next ApplyFocus.
// With force the rows are refreshed even when the plane stays the same.
void VisionFocusController::SetFocusPlane(FocusPlane plane, bool force)
{
    if (plane == focusPlane && !force)
        return;
    focusPlane = plane;
    RefreshRows();
}

void VisionFocusController::StepFocus(int direction)
{
    SetFocusPlane(ClampPlane(static_cast<int>(focusPlane) + direction));
}

void VisionFocusController::SetRealLifeFocusEnabled(bool enabled)
{
    realLifeFocusEnabled = enabled;
    // Drops half-made gestures, so that a finger still down cannot change the plane when the
    // feature comes back on.
    if (!enabled)
        ResetCycleGestureState();
    UpdateIndicatorVisibility();
    // Applied at once, so the switch does not wait for the next LateUpdate.
    ApplyFocus();
}

void VisionFocusController::ResetCycleGestureState()
{
    ClearTouchDrag();
    ClearMouseDrag();
    ClearTouchSwipe();
    ClearMouseSwipe();
}

void VisionFocusController::ClearTouchDrag()
{
    // -1 means that no finger is followed; the handlers test for a negative id before they look
    // for a new touch.
    touchFocusFingerId = -1;
    touchAccumulatedY = 0;
}

void VisionFocusController::ClearMouseDrag()
{
    mouseFocusActive = false;
    mouseAccumulatedY = 0;
}

void VisionFocusController::ClearTouchSwipe() { touchSwipeFingerId = -1; }
void VisionFocusController::ClearMouseSwipe() { mouseSwipeActive = false; }

vk::Camera* VisionFocusController::ResolveCamera() const
{
    if (vk::Camera* c = aimCamera.Get())
        return c;
    return vk::Camera::main(scene());
}

bool VisionFocusController::IsGunRotated() const
{
    const RangeGestureInput* g = gestureInput.Get();
    return g && g->IsGunRotated();
}

bool VisionFocusController::IsTipControlHeld() const
{
    const WeaponView* view = weaponView.Get();
    // A missing view counts as not held, so the drag handler tests weaponView itself before it
    // insists on the hold.
    return view && view->IsTipControlTouchHeld();
}

vk::Vec2 VisionFocusController::PresentationPosition(vk::Vec2 raw) const
{
    if (!presentationInverted)
        return raw;
    vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return raw;
    const vk::Input& input = engine->input();
    // A half turn of the screen: on 1080 x 2400, raw (100, 200) becomes (980, 2200). It also
    // reverses vertical travel, so up stays up for a player who sees the picture turned.
    return {static_cast<float>(input.screenWidth()) - raw.x, static_cast<float>(input.screenHeight()) - raw.y};
}

// ---------------------------------------------------------------- distances and blur

vk::Vec2 VisionFocusController::GetSightFocusDistances() const
{
    const WeaponView* view = weaponView.Get();
    return view ? view->GetSightFocusDistances() : DefaultSightFocusDistances;
}

float VisionFocusController::GetFarFocusDistance() const
{
    const float front = GetSightFocusDistances().y;
    float far = environmentFocusDistanceMeters;
    const vk::Camera* camera = ResolveCamera();
    const vk::SceneObject* target = farFocusTarget.Get();
    // Measured only when the option is on and both ends exist; otherwise the fixed environment
    // distance stands. With the front sight at 0.82 m the result is at least 1.12 m, and a target
    // 120 m away is cut to 90.
    if (useTargetDistanceForFarFocus && camera && target)
        far = glm::length(target->transform().position() - camera->transform().position());
    // The upper limit wins over the lower one when a tuning puts them the wrong way round.
    return std::min(std::max(far, front + 0.3f), maxFocusDistanceMeters);
}

VisionFocusController::FocusSettings VisionFocusController::GetFocusSettings() const
{
    const vk::Vec2 sights = GetSightFocusDistances();
    const float back = sights.x, front = sights.y;
    FocusSettings s;
    if (IsGunRotated()) {
        // Focuses midway between the sights whatever plane is chosen: with the default distances,
        // 0.71 - 0.04 gives 0.67 m.
        s.distance = std::max(0.1f, (back + front) * 0.5f + operationFocusDistanceBiasMeters);
        s.diopterScale = operationFocusDiopterScale;
        s.blurPixels = std::clamp(std::max(0.05f, operationFocusBlurPixels), 0.0f, 32.0f);
        s.baseBlurPixels = std::clamp(operationFocusBaseBlurPixels, 0.0f, 16.0f);
    } else {
        switch (focusPlane) {
        case FocusPlane::Target:
            s = {std::max(0.1f, GetFarFocusDistance() + targetFocusDistanceBiasMeters), farFocusDiopterScale,
                 farFocusBlurPixels, farFocusBaseBlurPixels};
            break;
        case FocusPlane::Front: {
            s = {std::max(0.1f, front + frontFocusDistanceBiasMeters), frontFocusDiopterScale, frontFocusBlurPixels,
                 frontFocusBaseBlurPixels};
            const WeaponView* view = weaponView.Get();
            if (view && view->IsGlock19Active()) {
                // Added on top of the front-sight values: with the defaults the distance goes from
                // 0.84 to 0.87 m, the blur from 2.8 to 3.36 pixels and the base blur from 0 to
                // 0.3.
                s.distance = std::max(0.1f, s.distance + glockFrontFocusDistanceBiasMeters);
                s.blurPixels = std::max(0.0f, s.blurPixels * glockFrontFocusBlurMultiplier);
                s.baseBlurPixels = std::max(0.0f, s.baseBlurPixels + glockFrontFocusBaseBlurBoost);
            }
            break;
        }
        case FocusPlane::Back:
            s = {std::max(0.1f, back + backFocusDistanceBiasMeters), backFocusDiopterScale, backFocusBlurPixels,
                 backFocusBaseBlurPixels};
            break;
        }
    }
    // Last limits for all branches, since the tuning fields are public and may hold anything. A
    // plane value outside the three cases leaves the distance at 0, which becomes 0.05 here.
    s.distance = std::max(0.05f, s.distance);
    s.diopterScale = std::max(0.0f, s.diopterScale);
    s.blurPixels = std::clamp(s.blurPixels, 0.0f, 32.0f);
    s.baseBlurPixels = std::clamp(s.baseBlurPixels, 0.0f, 16.0f);
    return s;
}

// Finds the effect on the camera in use now, adding it if there is none. Returns null without a
// camera.
DepthFocusBlurEffect* VisionFocusController::EnsureBlurEffect()
{
    vk::Camera* camera = ResolveCamera();
    if (!camera)
        return nullptr;
    DepthFocusBlurEffect* effect = depthFocusEffect.Get();
    // The cached effect counts only while it sits on the current camera's object; after a camera
    // change the search below runs again.
    if (effect && effect->gameObject() == camera->gameObject())
        return effect;
    effect = camera->gameObject()->GetComponent<DepthFocusBlurEffect>();
    if (!effect)
        effect = camera->gameObject()->AddComponent<DepthFocusBlurEffect>();
    depthFocusEffect = effect;
    return effect;
}

void VisionFocusController::ApplyFocus()
{
    DepthFocusBlurEffect* effect = EnsureBlurEffect();
    if (!effect)
        return;
    effect->graphicsQuality = graphicsQuality;
    // Switched off, the effect is still told to apply, and its distance and blur values stay as
    // they were last set.
    if (!realLifeFocusEnabled) {
        effect->SetEffectEnabled(false);
        effect->ApplySettings();
        return;
    }
    const FocusSettings s = GetFocusSettings();
    effect->focusDistance = s.distance;
    effect->diopterScale = s.diopterScale;
    effect->maxBlurPixels = s.blurPixels;
    effect->baseBlurPixels = s.baseBlurPixels;
    effect->SetEffectEnabled(true);
    effect->ApplySettings();
}

// ---------------------------------------------------------------- gestures

void VisionFocusController::LateUpdate()
{
    // Both handlers run before ApplyFocus, which reads the plane they may have changed. The
    // selector is refreshed each frame because the gun can be rotated without any call to this
    // component.
    HandleSwipeShortcuts();
    HandleHoldAndDragCycling();
    UpdateIndicatorVisibility();
    ApplyFocus();
}

// Turns travel into whole steps and leaves the rest in the caller's variable. With a step of 90,
// 200 pixels up from Back gives two steps to Target and leaves 20. Travel past an end is spent as
// well, so a drag back responds after one step and need not first undo the excess.
void VisionFocusController::ConsumeAccumulated(float& accumulated)
{
    // The lower limit also lets the loops end: with a step of 0 they would never finish.
    const float step = std::max(8.0f, dragStepPixels);
    int plane = static_cast<int>(focusPlane);
    while (accumulated >= step) {
        plane = std::min(plane + 1, 2);
        accumulated -= step;
    }
    while (accumulated <= -step) {
        plane = std::max(plane - 1, 0);
        accumulated += step;
    }
    SetFocusPlane(static_cast<FocusPlane>(plane));
}

void VisionFocusController::HandleHoldAndDragCycling()
{
    if (!realLifeFocusEnabled || IsGunRotated()) {
        ResetCycleGestureState();
        return;
    }
    // With a weapon view the drag needs the tip control held; without one it works on its own. The
    // swipe state is left alone, as the swipe handler uses it just when the control is not held.
    if (weaponView && !IsTipControlHeld()) {
        ClearTouchDrag();
        ClearMouseDrag();
        return;
    }
    vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return;
    const vk::Input& input = engine->input();
    if (input.touchCount() > 0) {
        // Touches take precedence over the mouse, so one movement is not counted by both.
        ClearMouseDrag();
        if (touchFocusFingerId < 0) {
            // A finger is picked up only in the frame it lands and away from the UI; one that was
            // already down is not adopted later.
            for (const vk::Touch& t : input.touches())
                if (t.phase == vk::TouchPhase::Began && !IsOverUi(t.fingerId)) {
                    touchFocusFingerId = t.fingerId;
                    touchAccumulatedY = 0;
                    touchLastPosition = PresentationPosition(t.position);
                    break;
                }
            if (touchFocusFingerId < 0)
                return;
        }
        const auto tracked = std::find_if(input.touches().begin(), input.touches().end(),
                                          [&](const vk::Touch& t) { return t.fingerId == touchFocusFingerId; });
        // The finger may have vanished from the list without an Ended phase, so the end test must
        // come before tracked is read.
        if (tracked == input.touches().end() || tracked->phase == vk::TouchPhase::Ended ||
            tracked->phase == vk::TouchPhase::Canceled) {
            ClearTouchDrag();
            return;
        }
        const vk::Vec2 p = PresentationPosition(tracked->position);
        if (!IsOverUi(tracked->fingerId)) {
            touchAccumulatedY += p.y - touchLastPosition.y;
            touchLastPosition = p;
            ConsumeAccumulated(touchAccumulatedY);
        } else {
            // The position still follows over the UI, so the way covered there does not arrive as
            // one jump when the finger leaves it.
            touchLastPosition = p;
        }
        return;
    }
    ClearTouchDrag();
    if (!input.GetMouseButton(0)) {
        ClearMouseDrag();
        return;
    }
    const vk::Vec2 p = PresentationPosition(input.mousePosition());
    const bool overUi = IsOverUi(-1);
    if (!mouseFocusActive) {
        // The press itself must start here and off the UI; a button already held does not begin a
        // drag.
        if (input.GetMouseButtonDown(0) && !overUi) {
            mouseFocusActive = true;
            mouseAccumulatedY = 0;
            mouseLastPosition = p;
        }
        return;
    }
    if (!overUi) {
        mouseAccumulatedY += p.y - mouseLastPosition.y;
        mouseLastPosition = p;
        ConsumeAccumulated(mouseAccumulatedY);
    } else {
        mouseLastPosition = p;
    }
}

// With the defaults, 120 pixels up and 100 across passes, as 120 is more than 115, and moves one
// plane if done within 0.35 s. The same swipe over 0.5 s changes nothing, while 260 down goes to
// Back at any speed.
bool VisionFocusController::TrySwipeShortcut(vk::Vec2 start, vk::Vec2 end, float durationSeconds)
{
    const float dy = end.y - start.y;
    const float step = std::max(16.0f, shortSwipeStepPixels);
    if (std::abs(dy) < step || std::abs(dy) < std::abs(end.x - start.x) * std::max(1.0f, verticalSwipeDominanceRatio))
        return false;
    FocusPlane next = focusPlane;
    // The long limit is kept above the short one, so a tuning that swaps them still leaves room
    // for single steps.
    if (std::abs(dy) >= std::max(step + 1, longSwipeJumpPixels))
        next = dy > 0 ? FocusPlane::Target : FocusPlane::Back;
    else if (durationSeconds <= quickSwipeMaxDurationSeconds)
        next = ClampPlane(static_cast<int>(focusPlane) + (dy > 0 ? 1 : -1));
    // Reached by a slow medium swipe, and by a swipe towards the end where the plane already is.
    if (next == focusPlane)
        return false;
    SetFocusPlane(next);
    return true;
}

void VisionFocusController::HandleSwipeShortcuts()
{
    // While the tip control is held, vertical travel belongs to the drag. A finger dropped here
    // must land again to start a swipe.
    if (!realLifeFocusEnabled || IsGunRotated() || IsTipControlHeld()) {
        ClearTouchSwipe();
        return;
    }
    vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return;
    const vk::Input& input = engine->input();
    // Unscaled time, so a slowed or paused game does not stretch the time allowed for a swipe.
    const double now = scene().time().unscaledTime;
    if (input.touchCount() > 0) {
        ClearMouseSwipe();
        if (touchSwipeFingerId < 0) {
            for (const vk::Touch& t : input.touches())
                if (t.phase == vk::TouchPhase::Began && !IsOverUi(t.fingerId)) {
                    touchSwipeFingerId = t.fingerId;
                    touchSwipeStartPosition = PresentationPosition(t.position);
                    touchSwipeStartTime = now;
                    break;
                }
            return;
        }
        const auto tracked = std::find_if(input.touches().begin(), input.touches().end(),
                                          [&](const vk::Touch& t) { return t.fingerId == touchSwipeFingerId; });
        // A lost or cancelled finger ends the swipe without a result.
        if (tracked == input.touches().end() || tracked->phase == vk::TouchPhase::Canceled) {
            ClearTouchSwipe();
            return;
        }
        // Judged on release only, because both the distance and the duration must be final.
        if (tracked->phase != vk::TouchPhase::Ended)
            return;
        // Letting go over a control gives up the swipe, so it does not also move the focus.
        if (!IsOverUi(tracked->fingerId))
            TrySwipeShortcut(touchSwipeStartPosition, PresentationPosition(tracked->position),
                             static_cast<float>(now - touchSwipeStartTime));
        ClearTouchSwipe();
        return;
    }
    ClearTouchSwipe();
    const vk::Vec2 p = PresentationPosition(input.mousePosition());
    if (!mouseSwipeActive) {
        if (input.GetMouseButtonDown(0) && !IsOverUi(-1)) {
            mouseSwipeActive = true;
            mouseSwipeStartPosition = p;
            mouseSwipeStartTime = now;
        }
        return;
    }
    // The second test catches a release whose own frame passed without this handler looking at the
    // mouse.
    if (input.GetMouseButtonUp(0) || !input.GetMouseButton(0)) {
        if (!IsOverUi(-1))
            TrySwipeShortcut(mouseSwipeStartPosition, p, static_cast<float>(now - mouseSwipeStartTime));
        ClearMouseSwipe();
    }
}

// The buttons are not owned and may outlive this component, so their listeners must go first.
void VisionFocusController::OnDestroy() { UnbindListeners(); }

} // namespace velkaro
