/*
 * Turns touches, gamepad buttons, the R key and jolts of the device into triggers that last one
 * frame, pull amounts for the slide and the magazine, and the flag for the gun being side-on.
 * Update clears the triggers, then runs its steps in a fixed order. The first touch is classified
 * by ray casts and screen hotspots when it lands, followed while it moves and settled when it
 * lifts, with gestureConsumed marking a touch that has already done its work. The gun's operations
 * need the side-on pose; in the aiming pose a touch can swing the gun or steer the aim.
 */
#include "Input/RangeGestureInput.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cmath>

namespace velkaro {

namespace {

// Zero counts as positive, so the result is never 0.
float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }

vk::SceneObject* NodeOf(vk::Transform* node) { return node ? &node->gameObject() : nullptr; }

bool IsOnNode(const vk::RaycastHit& hit, const vk::SceneObject& node)
{
    const vk::Collider* collider = hit.collider.Get();
    return collider && collider->transform().IsChildOf(node.transform());
}

} // namespace

// ---- configuration ----

void RangeGestureInput::Configure(SensorInputService* sensor, AimSolver* aim, vk::Transform* gun, vk::Camera* cameraOverride)
{
    if (sensor)
        sensorInput = sensor;
    if (aim)
        aimSolver = aim;
    if (gun)
        gunRoot = NodeOf(gun);
    if (cameraOverride)
        aimCamera = cameraOverride;
    // These four switches are set on each call, whatever they were before, so a caller that wants
    // other values has to set them afterwards.
    allowRotateAnywhere = false;
    allowMagazineManipulation = true;
    allowMagazineSwipe = true;
    allowMagazineTapEject = false;
}

void RangeGestureInput::ApplyWeaponHotspotProfile(const WeaponHotspotProfile* hotspotProfile)
{
    if (!hotspotProfile)
        return;
    // Sizes are held to at least 1 and the trim to 0 to 1, so a zero or negative profile value
    // cannot turn a hotspot inside out.
    slideReleaseHotspotSize = glm::max(hotspotProfile->slideReleaseHotspotSize, vk::Vec2(1, 1));
    magazineReleaseHotspotSize = glm::max(hotspotProfile->magazineReleaseHotspotSize, vk::Vec2(1, 1));
    slideReleaseRightTrimFraction = std::clamp(hotspotProfile->slideReleaseRightTrimFraction, 0.0f, 1.0f);
}

float RangeGestureInput::SlideReleaseRightTrimFraction() const
{
    return std::clamp(slideReleaseRightTrimFraction, 0.0f, 1.0f);
}

void RangeGestureInput::SetMagazineRoot(vk::Transform* node) { magazineRoot = NodeOf(node); }
void RangeGestureInput::SetSlideRoot(vk::Transform* node) { slideRoot = NodeOf(node); }
void RangeGestureInput::SetSlideReleaseAnchor(vk::Transform* node) { slideReleaseAnchor = NodeOf(node); }
void RangeGestureInput::SetMagazineReleaseAnchor(vk::Transform* node) { magazineReleaseAnchor = NodeOf(node); }

void RangeGestureInput::SetSlidePull(float value)
{
    // A drag in progress owns the pull, and a value set from outside is ignored until it ends.
    // ForceSlidePull skips this test.
    if (!(swipeActive && slideDragActive))
        ForceSlidePull(value);
}

void RangeGestureInput::ForceSlidePull(float value) { slidePull_ = std::clamp(value, 0.0f, 1.0f); }

void RangeGestureInput::SetMagazinePull(float value)
{
    if (!magazineDragActive)
        ForceMagazinePull(value);
}

void RangeGestureInput::ForceMagazinePull(float value) { magazinePull_ = std::clamp(value, 0.0f, 1.0f); }

void RangeGestureInput::ResetTriggers()
{
    rackTriggered_ = recenterTriggered_ = ejectTriggered_ = insertTriggered_ = false;
    slideReleaseTriggered_ = rotateTriggered_ = false;
}

void RangeGestureInput::TriggerRecenter()
{
    // The flag lasts until the next Update clears it, but the recenter itself happens at once.
    recenterTriggered_ = true;
    ApplyRecenter();
}

void RangeGestureInput::ApplyRecenter()
{
    // The sensor takes its new reference first; the other way round, the aim would snap to the old
    // pose and then drift to the new one.
    if (SensorInputService* sensor = sensorInput.Get())
        sensor->Recenter();
    if (AimSolver* aim = aimSolver.Get()) {
        aim->ResetSwipeOffset();
        aim->SnapToSensor();
    }
}

void RangeGestureInput::SetGunRotated(bool rotated, bool lockRotation)
{
    isGunRotated_ = rotated;
    // While this flag is set, the Y button does nothing and a swipe cannot swing the gun out of
    // the aiming pose. The swipes that bring it back do not test the flag.
    autoRotateActive = rotated && lockRotation;
    if (rotated)
        lastRotateDirection = rotationSide_ == GunSide::Right ? 1.0f : -1.0f;
}

void RangeGestureInput::SetRotationSide(GunSide side)
{
    rotationSide_ = side;
    lastRotateDirection = side == GunSide::Right ? 1.0f : -1.0f;
}

void RangeGestureInput::SetAllowOperationSwipe(bool allow)
{
    allowOperationSwipe = allow;
    // Taking the swipe away also puts the gun back in the aiming pose, without setting
    // rotateTriggered_, since otherwise it could be left side-on with no gesture to return it.
    if (!allow) {
        isGunRotated_ = false;
        autoRotateActive = false;
    }
}

// ---- per-frame step ----

float RangeGestureInput::PixelSizeScale(const vk::Input& input)
{
    const float m = static_cast<float>(std::min(input.screenWidth(), input.screenHeight()));
    // Pixel minimums shrink on a small window but never grow on a large one: half the reference
    // side gives 0.5, twice the side still gives 1.
    return std::clamp(m / ReferenceShortSidePixels, 0.0f, 1.0f);
}

RangeGestureInput::Thresholds RangeGestureInput::ComputeThresholds(const vk::Input& input) const
{
    const float m = static_cast<float>(std::min(input.screenWidth(), input.screenHeight()));
    const float floorScale = pixelSizeScale_;
    const float minSwipe = minSwipePixels * floorScale;
    const float minExit = operationExitMinPixels * floorScale;
    Thresholds t{};
    // Each distance is the larger of a pixel minimum and a share of the short screen side. With a
    // share of 0.1, a short side of 1000 asks for 100 pixels unless the minimum is higher.
    // fullPull also divides the drag distance in TouchMoved, so it has to stay above 0.
    t.fullPull = std::max(minSwipe, gunSwipeThreshold * m);
    t.exitDrift = std::max(0.6f * minExit, gunSwipeDrift * m);
    t.exitTravel = std::max(minExit, operationExitSwipeThreshold * m);
    t.rotateTravel = std::max(minSwipe, rotateSwipeThreshold * m);
    t.rotateDrift = std::max(0.6f * minSwipe, rotateSwipeDrift * m);
    t.dragStart = std::max(0.25f * minSwipe, t.fullPull * slideDragActivationFraction);
    t.tap = std::max(tapReleasePixels * floorScale, 0.25f * minSwipe);
    return t;
}

void RangeGestureInput::Update()
{
    vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return;
    const vk::Input& input = engine->input();
    mousePointer_ = engine->platform().desktopControls;
    pixelSizeScale_ = PixelSizeScale(input);
    const Thresholds t = ComputeThresholds(input);

    const bool wasRotated = isGunRotated_;
    // A trigger is therefore readable from this Update until the next one, and a reader that skips
    // a frame misses it.
    ResetTriggers();
    StepTwoFingerRecenter(input, wasRotated);
    // Runs before the primary touch step, which can turn the gun back in the same frame and so
    // make the side-on test here fail.
    StepMultiTouchSlideRelease(input, t.tap);
    // False comes from a touch that began over the interface or where it can do nothing, or from a
    // move that is over the interface. It holds back only the jolt step.
    const bool stepGoesOn = StepPrimaryTouch(input, t);

    // The recenter runs even when the touch step ended early: a two-finger tap whose first finger
    // lands off the gun must still recenter, since RecenterTriggered says the aim was recentered.
    // The R key works side-on too: a view turned away while aiming must be recoverable before the
    // gun is turned back.
    StepGamepad(input);
    if (input.GetKeyDown(vk::Key::R) || input.GetPadButtonDown(vk::PadButton::RightStick) ||
        input.GetPadButtonDown(vk::PadButton::Back)) {
        recenterTriggered_ = true;
        ApplyRecenter();
    } else if (recenterTriggered_) {
        // A TriggerRecenter call made before this frame is not repeated here, because its flag was
        // cleared with the others above.
        ApplyRecenter();
    }

    // A skipped frame also leaves the stored acceleration as it was, so the next jolt is measured
    // across the gap.
    if (stepGoesOn)
        StepMagazineJolt(input);
}

void RangeGestureInput::StepGamepad(const vk::Input& input)
{
    if (!input.gamepadConnected())
        return;
    // Y turns the gun as the rotate swipe does: to the side with the controls, and back to aim.
    if (input.GetPadButtonDown(vk::PadButton::Y) && allowOperationSwipe && !autoRotateActive) {
        // The side is set only on the way out. It also sets the stored direction to 1, so a swipe
        // that brings the gun back has to go left.
        if (!isGunRotated_)
            SetRotationSide(GunSide::Right);
        isGunRotated_ = !isGunRotated_;
        rotateTriggered_ = true;
    }
    // Tested after the Y button, so an operation pressed in the frame that swings the gun out
    // already counts, and one pressed in the frame that returns it does not.
    if (!isGunRotated_)
        return;
    // The gun's operations by button, each taken as its gesture would be (WeaponController decides).
    rackTriggered_ = rackTriggered_ || input.GetPadButtonDown(vk::PadButton::X);
    slideReleaseTriggered_ = slideReleaseTriggered_ || input.GetPadButtonDown(vk::PadButton::B);
    ejectTriggered_ = ejectTriggered_ || input.GetPadButtonDown(vk::PadButton::LeftShoulder);
    insertTriggered_ = insertTriggered_ || input.GetPadButtonDown(vk::PadButton::RightShoulder);
}

void RangeGestureInput::StepTwoFingerRecenter(const vk::Input& input, bool wasRotated)
{
    // A count other than two releases the latch, so lifting one finger and setting it down again
    // recenters once more.
    if (wasRotated || !allowTwoFingerRecenter || input.touchCount() != 2) {
        recenterHeld = false;
        return;
    }
    // One of the two fingers has to land in this frame. Two fingers that were resting on the
    // screen when the gun came back to the aiming pose do not recenter.
    const bool began = input.GetTouch(0).phase == vk::TouchPhase::Began || input.GetTouch(1).phase == vk::TouchPhase::Began;
    if (!recenterHeld && began) {
        recenterTriggered_ = true;
        recenterHeld = true;
    }
}

void RangeGestureInput::StepMultiTouchSlideRelease(const vk::Input& input, float tap)
{
    if (!isGunRotated_ || !IsLeftSideVisible() || input.touchCount() == 0) {
        // Forgotten starts keep a finger that lands before the gun turns from counting as a tap
        // afterwards.
        slideReleaseTapStarts.clear();
        return;
    }
    for (const vk::Touch& touch : input.touches()) {
        const vk::Vec2 p = GetPresentationScreenPosition(touch.position);
        // The landing point is stored by finger id, so a second finger can tap the slide release
        // while the first is busy with a drag, which StepPrimaryTouch could not see.
        if (touch.phase == vk::TouchPhase::Began && !IsTouchOverUi(touch) && IsTouchOnSlideRelease(p))
            slideReleaseTapStarts[touch.fingerId] = p;
        if (touch.phase != vk::TouchPhase::Ended && touch.phase != vk::TouchPhase::Canceled)
            continue;
        const auto start = slideReleaseTapStarts.find(touch.fingerId);
        // A finger that landed off the hotspot has no entry and is ignored here, wherever it
        // lifts.
        if (start == slideReleaseTapStarts.end())
            continue;
        if (touch.phase == vk::TouchPhase::Ended && glm::distance(start->second, p) <= tap)
            slideReleaseTriggered_ = true;
        slideReleaseTapStarts.erase(start);
    }
}

bool RangeGestureInput::StepPrimaryTouch(const vk::Input& input, const Thresholds& t)
{
    if (input.touchCount() == 0) {
        // A touch can vanish without an Ended or Canceled phase having been seen, and its state
        // must not carry over to the next one.
        if (swipeActive)
            ClearTouch();
        return true;
    }
    const vk::Touch& touch = input.GetTouch(0);
    const vk::Vec2 p = GetPresentationScreenPosition(touch.position);
    switch (touch.phase) {
    case vk::TouchPhase::Began:
        return TouchBegan(touch, p);
    case vk::TouchPhase::Moved:
        // A touch refused when it landed has swipeActive false; its moves are skipped and the jolt
        // step still runs.
        return !swipeActive || TouchMoved(p, t);
    case vk::TouchPhase::Ended:
        if (swipeActive)
            TouchEnded(p, t);
        return true;
    case vk::TouchPhase::Canceled:
        ClearTouch();
        return true;
    case vk::TouchPhase::Stationary:
        return true;
    }
    return true;
}

bool RangeGestureInput::TouchBegan(const vk::Touch& touch, vk::Vec2 p)
{
    touchOverUi = IsTouchOverUi(touch);
    // A touch that lands on the interface wipes what an earlier one left and stays inactive, so
    // its later moves and its lift do nothing to the gun.
    if (touchOverUi) {
        swipeStartOnMagazineRelease = gestureConsumed = false;
        slidePull_ = magazinePull_ = 0;
        slideDragActive = magazineDragActive = false;
        swipeActive = touchOnGun = touchOnMagazine = touchOnSlide = touchInOperationZone = false;
        touchOnSlideRelease = touchOnMagazineRelease = false;
        swipeStartOnGun = swipeStartOnMagazine = swipeStartOnSlide = swipeStartOnSlideRelease = false;
        return false;
    }

    touchOnGun = IsTouchOnGun(p);
    touchOnMagazine = IsTouchOnMagazine(p);
    touchOnSlide = IsTouchOnSlide(p);
    touchInOperationZone = IsTouchInOperationZone(p);
    touchOnSlideRelease = IsTouchOnSlideRelease(p);
    slideReleaseStartPosition = p;
    touchOnMagazineRelease = IsTouchOnMagazineRelease(p);
    magazineReleaseStartPosition = p;
    // The gun test looks only at the nearest collider, while the other two look through everything
    // on the ray. A part behind something else still makes the touch one on the gun.
    if (touchOnMagazine || touchOnSlide)
        touchOnGun = true;

    // These copies remember where the touch began, while the touchOn flags follow the finger in
    // TouchMoved. TouchEnded needs both.
    swipeStartOnGun = touchOnGun;
    swipeStartOnMagazine = touchOnMagazine;
    swipeStartOnSlide = touchOnSlide;
    swipeStartOnSlideRelease = touchOnSlideRelease;
    swipeStartOnMagazineRelease = touchOnMagazineRelease;

    // The zone counts only with operationSwipeBottomOnly, because otherwise the zone test is true
    // for the whole screen and no touch would ever be refused.
    if (!touchOnGun && !touchOnMagazineRelease && !allowSwipeAim && !allowRotateAnywhere &&
        !(operationSwipeBottomOnly && touchInOperationZone)) {
        // Nothing this touch could do: it is ignored until it lifts.
        swipeActive = gestureConsumed = false;
        slidePull_ = magazinePull_ = 0;
        slideDragActive = magazineDragActive = false;
        touchOnGun = touchOnMagazine = touchOnSlide = touchInOperationZone = false;
        touchOnSlideRelease = touchOnMagazineRelease = false;
        swipeStartOnGun = swipeStartOnMagazine = swipeStartOnSlide = false;
        swipeStartOnSlideRelease = swipeStartOnMagazineRelease = false;
        return false;
    }
    swipeActive = true;

    gestureConsumed = false;
    slideDragDirection = 1;
    // The drag anchors start here only as defaults; they move to the finger's place when a drag is
    // recognised.
    swipeStart = lastTouchPosition = slideDragStartPosition = magazineDragStartPosition = p;
    slideDragActive = magazineDragActive = false;
    // A touch that starts on a release hotspot acts only as that hotspot, when it lifts.
    if (isGunRotated_ && IsLeftSideVisible() && (swipeStartOnSlideRelease || swipeStartOnMagazineRelease))
        gestureConsumed = true;
    return true;
}

bool RangeGestureInput::TouchMoved(vk::Vec2 p, const Thresholds& t)
{
    if (touchOverUi)
        return false;
    // d is the step since the last move and steers the aim; D below is the whole way since landing
    // and is what strokes are recognised by.
    const vk::Vec2 d = p - lastTouchPosition;
    lastTouchPosition = p;
    const vk::Vec2 D = p - swipeStart;

    if (allowMagazineManipulation) {
        touchOnMagazine = IsTouchOnMagazine(p);
        // touchOnGun can only switch on during a move, so a finger that slides off the gun still
        // counts as on it. touchOnMagazine and touchOnSlide follow the finger both ways.
        touchOnGun = touchOnGun || touchOnMagazine;
    }
    touchOnSlide = IsTouchOnSlide(p);
    touchOnGun = touchOnGun || touchOnSlide;
    touchInOperationZone = IsTouchInOperationZone(p);
    // A finger that slides off a hotspot has left it for the rest of the touch.
    touchOnSlideRelease = touchOnSlideRelease && IsTouchOnSlideRelease(p);
    touchOnMagazineRelease = touchOnMagazineRelease && IsTouchOnMagazineRelease(p);

    const bool left = IsLeftSideVisible();
    // With a travel of 100 and a drift of 40, a move of (-120, 30) is a rotate swipe and (-120,
    // 60) is not.
    const bool rotateSwipe = std::abs(D.x) >= t.rotateTravel && std::abs(D.y) <= t.rotateDrift;

    if (!isGunRotated_) {
        if (gestureConsumed)
            return true;
        if (allowOperationSwipe && !autoRotateActive && RotateZoneHolds() && rotateSwipe) {
            isGunRotated_ = true;
            rotateTriggered_ = true;
            gestureConsumed = true;
            // A swipe to the left shows the left side and stores -1, so the swipe back has to go
            // right.
            rotationSide_ = D.x < 0 ? GunSide::Left : GunSide::Right;
            lastRotateDirection = Sign(D.x);
        } else if (!touchOnGun) {
            // A finger on the gun never steers the aim, even when its swipe is too short to swing
            // the gun.
            ApplySwipeAim(d);
        }
        return true;
    }

    // Without operationSwipeBottomOnly the zone is the whole screen, so this branch is reached
    // only with that option on.
    if (!touchOnGun && !allowRotateAnywhere && !touchInOperationZone) {
        if (!gestureConsumed)
            ApplySwipeAim(d);
        return true;
    }

    const bool slideOK = SlideDragAllowed();
    // The choice is made once per touch: whichever stroke is recognised first sets
    // gestureConsumed, and the tests below are then skipped until the finger lifts.
    if (!gestureConsumed && !slideDragActive && !magazineDragActive) {
        if (allowOperationSwipe && RotateZoneHolds() && rotateSwipe) {
            // Back to the aiming pose only against the direction the gun was swung; never a drag.
            if (Sign(D.x) == -Sign(lastRotateDirection)) {
                isGunRotated_ = false;
                rotateTriggered_ = true;
                gestureConsumed = true;
            }
        } else if (slideOK && std::abs(D.x) >= t.dragStart && std::abs(D.x) >= std::abs(D.y)) {
            // The slide comes back towards the gun's rear: screen right with the left side showing.
            const float expected = left ? 1.0f : -1.0f;
            const float move = D.x != 0 ? Sign(D.x) : Sign(d.x);
            if (move == expected) {
                slideDragActive = true;
                slideDragDirection = expected;
                // The pull is measured from this point and not from the landing point, so the
                // slide does not jump by the distance spent on reaching dragStart.
                slideDragStartPull = slidePull_;
                slideDragStartPosition = p;
                gestureConsumed = true;
            }
        } else if (left && touchOnMagazine && allowMagazineManipulation && allowMagazineSwipe &&
                   std::abs(D.y) >= t.dragStart && std::abs(D.y) > std::abs(D.x) && magazinePull_ > magazineInsertThreshold) {
            // Only a magazine already drawn past magazineInsertThreshold can be gripped, so a
            // seated one is not pulled out by a drag.
            magazineDragActive = true;
            magazineDragStartPull = magazinePull_;
            magazineDragStartPosition = p;
            gestureConsumed = true;
        }
    }

    // A mouse keeps hold of a slide it has gripped: unlike a finger it covers nothing, and in a small
    // window the pointer passes the slide's rear before a full pull (the slide moves less than it).
    if ((slideOK || mousePointer_) && slideDragActive) {
        // A locked slide sits at 1 and cannot be pushed forward by the finger.
        const float low = slideLocked_ ? 1.0f : 0.0f;
        // With fullPull at 200, a drag of 50 pixels from rest gives 0.25. The upper bound is
        // raised to low where needed, because std::clamp requires its bounds in order.
        slidePull_ = std::clamp(slideDragStartPull + (p.x - slideDragStartPosition.x) * slideDragDirection / t.fullPull, low,
                                std::max(low, maxSlidePull));
    } else if (touchOnMagazine && magazineDragActive) {
        // Dragging up seats the magazine.
        magazinePull_ = std::clamp(magazineDragStartPull - (p.y - magazineDragStartPosition.y) / t.fullPull, 0.0f, 1.0f);
    }
    return true;
}

void RangeGestureInput::TouchEnded(vk::Vec2 p, const Thresholds& t)
{
    // In the aiming pose the moves have already done the work, so the lift only ends the touch.
    if (!isGunRotated_) {
        ClearTouch();
        return;
    }
    const bool left = IsLeftSideVisible();
    if (left) {
        // The magazine release needs a lift close to where the finger landed; sliding away first
        // cancels it.
        if (swipeStartOnMagazineRelease && glm::distance(p, magazineReleaseStartPosition) <= t.tap) {
            ejectTriggered_ = true;
            gestureConsumed = true;
        }
        if (swipeStartOnSlideRelease) {
            slideReleaseTriggered_ = true;
            gestureConsumed = true;
        }
    }

    if (isGunRotated_ && touchOnGun) {
        if (slideDragActive) {
            // A locked slide drawn slightly past its lock and let go is a slingshot release.
            if (slideLocked_ && slidePull_ >= slideReleaseUnlockThreshold) {
                slideReleaseTriggered_ = true;
                gestureConsumed = true;
            } else if (slidePull_ >= slideRackReleaseThreshold) {
                // What counts is the pull at the moment of letting go, not the furthest one, so
                // easing the slide forward before lifting racks nothing. A locked slide let go
                // short of its unlock threshold also comes to this test.
                rackTriggered_ = true;
                gestureConsumed = true;
            }
        } else if (left && allowMagazineManipulation) {
            if (allowMagazineSwipe && magazineDragActive) {
                // The net direction since the drag was recognised decides: up inserts and seats
                // the magazine at once, while down or no change ejects.
                if (p.y - magazineDragStartPosition.y > 0) {
                    insertTriggered_ = true;
                    magazinePull_ = 0;
                } else {
                    ejectTriggered_ = true;
                }
                gestureConsumed = true;
            } else if (!gestureConsumed && allowMagazineTapEject && touchOnMagazine && glm::distance(p, swipeStart) <= t.tap) {
                ejectTriggered_ = true;
                gestureConsumed = true;
            }
        }
    }

    // The exit swipe: a horizontal stroke across the frame, in either direction.
    if (isGunRotated_ && !gestureConsumed && !slideDragActive && !magazineDragActive && swipeStartOnGun && !swipeStartOnSlide &&
        !swipeStartOnSlideRelease && !swipeStartOnMagazine && std::abs(p.x - swipeStart.x) >= t.exitTravel &&
        std::abs(p.y - swipeStart.y) <= t.exitDrift) {
        // Strokes that began on the slide, its release or the magazine are left out above, so a
        // drag that failed on one of them does not turn the gun away.
        isGunRotated_ = false;
        rotateTriggered_ = true;
        gestureConsumed = true;
    }
    // Must come last, because it sets slidePull_ to 0 and clears the start flags that the tests
    // above read.
    ClearTouch();
}

void RangeGestureInput::StepMagazineJolt(const vk::Input& input)
{
    const vk::Vec3 a = input.userAcceleration();
    // The first sample has nothing to be compared with and is only stored.
    if (hasAcceleration) {
        const vk::Vec3 delta = a - lastAcceleration;
        const float now = static_cast<float>(time().time);
        // A jolt seats only a magazine that is partly out, above magazineInsertThreshold and up to
        // insertBumpMaxPull, and not while the cooldown from the last jolt runs or when a drag has
        // inserted it in this frame.
        if (isGunRotated_ && now >= nextBumpTime && !insertTriggered_ && magazineInsertThreshold < magazinePull_ &&
            magazinePull_ <= insertBumpMaxPull && allowMagazineManipulation) {
            // The inverted presentation holds the phone the other way up.
            const SensorInputService* sensor = sensorInput.Get();
            const float s = sensor && sensor->upsideDownMode ? -1.0f : 1.0f;
            const float up = s * delta.y;
            // Either the upward part is strong enough alone, or it is merely upward within a
            // harder jolt. With insertBumpDelta at 1, an upward 0.4 in a change of length 1.7
            // passes, but 0.9 in one of 1.2 does not.
            if (up >= insertBumpDelta || (up > 0 && glm::length(delta) >= 1.6f * insertBumpDelta)) {
                insertTriggered_ = true;
                nextBumpTime = now + insertBumpCooldown;
            }
        }
    }
    // Stored even when no jolt was looked for, so turning the gun side-on does not compare against
    // an old sample.
    lastAcceleration = a;
    hasAcceleration = true;
}

bool RangeGestureInput::RotateZoneHolds() const
{
    if (allowRotateAnywhere)
        return true;
    // Under operationSwipeBottomOnly the place on the screen decides and the gun need not be
    // touched at all.
    return operationSwipeBottomOnly ? touchInOperationZone : touchOnGun;
}

bool RangeGestureInput::SlideDragAllowed() const
{
    // Without a slide node the whole gun acts as the slide.
    return touchOnSlide || (touchOnGun && !touchOnMagazine && !slideRoot);
}

void RangeGestureInput::ApplySwipeAim(vk::Vec2 delta)
{
    if (!allowSwipeAim)
        return;
    if (AimSolver* aim = aimSolver.Get())
        aim->ApplySwipeDelta(delta, lookClampPitch);
}

void RangeGestureInput::ClearTouch()
{
    swipeStartOnMagazineRelease = gestureConsumed = false;
    slideDragActive = magazineDragActive = false;
    touchOverUi = false;
    // The slide springs back when the finger goes. magazinePull_ is left alone, so a half-drawn
    // magazine stays where it is.
    slidePull_ = 0;
    swipeActive = false;
    touchOnGun = touchOnMagazine = touchOnSlide = touchInOperationZone = false;
    touchOnSlideRelease = touchOnMagazineRelease = false;
    swipeStartOnGun = swipeStartOnMagazine = swipeStartOnSlide = swipeStartOnSlideRelease = false;
}

// ---- queries ----

vk::Camera* RangeGestureInput::ResolveCamera() const
{
    if (vk::Camera* camera = aimCamera.Get())
        return camera;
    // The scene's main camera is the fallback, and it is looked up only while this component
    // belongs to an object.
    return gameObject() ? vk::Camera::main(scene()) : nullptr;
}

vk::Vec2 RangeGestureInput::GetPresentationScreenPosition(vk::Vec2 rawPosition) const
{
    if (!presentationInverted)
        return rawPosition;
    vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return rawPosition;
    const vk::Input& input = engine->input();
    // A half turn of the screen: on 1000 x 600 the point (100, 200) becomes (900, 400).
    return {static_cast<float>(input.screenWidth()) - rawPosition.x, static_cast<float>(input.screenHeight()) - rawPosition.y};
}

bool RangeGestureInput::IsTouchOverUi(const vk::Touch& touch) const { return pointerOverUi && pointerOverUi(touch); }

bool RangeGestureInput::IsNodeUnderTouch(const vk::SceneObject* node, vk::Vec2 position, bool nearestOnly) const
{
    const vk::Camera* camera = ResolveCamera();
    if (!node || !camera)
        return false;
    vk::PhysicsWorld* physics = scene().FindSystem<vk::PhysicsWorld>();
    if (!physics)
        return false;
    const vk::Ray ray = camera->ScreenPointToRay(position);
    if (nearestOnly) {
        // Only the first collider on the ray counts, so an object in front of the node hides it.
        vk::RaycastHit hit;
        return physics->Raycast(ray.origin, ray.direction, hit, touchRaycastDistance, gunTouchMask,
                                vk::QueryTriggerInteraction::Collide) &&
               IsOnNode(hit, *node);
    }
    // A part behind the frame's collider still counts.
    physics->RaycastAll(ray.origin, ray.direction, touchHits_, touchRaycastDistance, gunTouchMask,
                        vk::QueryTriggerInteraction::Collide);
    return std::any_of(touchHits_.begin(), touchHits_.end(), [&](const vk::RaycastHit& hit) { return IsOnNode(hit, *node); });
}

bool RangeGestureInput::IsTouchOnGun(vk::Vec2 position) const { return IsNodeUnderTouch(gunRoot.Get(), position, true); }
bool RangeGestureInput::IsTouchOnMagazine(vk::Vec2 position) const { return IsNodeUnderTouch(magazineRoot.Get(), position, false); }
bool RangeGestureInput::IsTouchOnSlide(vk::Vec2 position) const { return IsNodeUnderTouch(slideRoot.Get(), position, false); }

bool RangeGestureInput::IsTouchInOperationZone(vk::Vec2 position) const
{
    if (!operationSwipeBottomOnly)
        return true;
    vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return false;
    const vk::Rect safe = engine->input().safeArea();
    // Screen y grows upwards, so this is the lower band of the safe area: from y = 40 with height
    // 1000, a zone of 0.3 ends at 340.
    return position.y <= safe.y + safe.height * std::clamp(operationSwipeZoneHeight, 0.0f, 1.0f);
}

bool RangeGestureInput::TryGetAnchorScreenRotationDegrees(const vk::Camera& camera, const vk::Transform& anchor, float& degrees)
{
    // The direction comes from the parent when there is one, so turning the anchor itself does not
    // turn its hotspot.
    const vk::Transform& axis = anchor.parent() ? *anchor.parent() : anchor;
    const vk::Vec3 s0 = camera.WorldToScreenPoint(anchor.position());
    const vk::Vec3 s1 = camera.WorldToScreenPoint(anchor.position() + 0.05f * axis.up());
    const vk::Vec2 along(s1.x - s0.x, s1.y - s0.y);
    // A point behind the camera, or two points less than about 0.01 pixel apart, gives no usable
    // direction on the screen.
    if (s0.z <= 0 || s1.z <= 0 || glm::dot(along, along) <= 1e-4f)
        return false;
    // atan2 gives 90 for an axis pointing straight up, so taking off 90 makes an upright gun 0 and
    // an axis pointing right -90.
    degrees = std::atan2(along.y, along.x) * vk::math::Rad2Deg - 90.0f;
    return true;
}

bool RangeGestureInput::TryGetHotspotOffset(const vk::SceneObject* anchor, vk::Vec2 position, vk::Vec2& offset) const
{
    const vk::Camera* camera = ResolveCamera();
    if (!anchor || !camera)
        return false;
    const vk::Vec3 c = camera->WorldToScreenPoint(anchor->transform().position());
    if (c.z < 0)
        return false;
    const vk::Vec2 v = position - vk::Vec2(c.x, c.y);
    float degrees = 0;
    // Without a direction the hotspot still works, but lies square to the screen.
    if (!TryGetAnchorScreenRotationDegrees(*camera, anchor->transform(), degrees)) {
        offset = v;
        return true;
    }
    const float cs = std::cos(degrees * vk::math::Deg2Rad), sn = std::sin(degrees * vk::math::Deg2Rad);
    // Turns the offset back by the anchor's angle, so the hotspot tests can work in its own axes.
    // At 90 degrees an offset of (0, 10) becomes (10, 0).
    offset = {v.x * cs + v.y * sn, v.y * cs - v.x * sn};
    return true;
}

bool RangeGestureInput::InSlideReleaseHotspot(vk::Vec2 position) const
{
    vk::Vec2 v;
    if (!TryGetHotspotOffset(slideReleaseAnchor.Get(), position, v))
        return false;
    const float w = std::max(1.0f, SlideReleaseHotspotSize().x);
    const float h = SlideReleaseHotspotSize().y;
    // The trim comes off the right end only: a width of 100 and a trim of 0.3 leave 70, from -50
    // to 20. At least 1 pixel is kept even at full trim.
    const float kept = std::max(1.0f, w * (1 - SlideReleaseRightTrimFraction()));
    return v.x >= -w / 2 && v.x <= -w / 2 + kept && std::abs(v.y) <= std::max(1.0f, h / 2);
}

bool RangeGestureInput::InMagazineReleaseHotspot(vk::Vec2 position) const
{
    vk::Vec2 v;
    if (!TryGetHotspotOffset(magazineReleaseAnchor.Get(), position, v))
        return false;
    const float hx = std::max(1.0f, MagazineReleaseHotspotSize().x / 2);
    const float hy = std::max(1.0f, MagazineReleaseHotspotSize().y / 2);
    // An ellipse and not a box: the end of either half axis gives 1 and still counts, while a
    // corner of the box gives 2 and does not.
    return (v.x / hx) * (v.x / hx) + (v.y / hy) * (v.y / hy) <= 1;
}

bool RangeGestureInput::NearerSlideReleaseThanMagazineRelease(vk::Vec2 position) const
{
    const vk::Camera* camera = ResolveCamera();
    const vk::SceneObject* slideStop = slideReleaseAnchor.Get();
    const vk::SceneObject* catchButton = magazineReleaseAnchor.Get();
    // With an anchor or the camera missing, the answer favours the slide release, and so does a
    // tie below.
    if (!camera || !slideStop || !catchButton)
        return true;
    const vk::Vec3 s = camera->WorldToScreenPoint(slideStop->transform().position());
    const vk::Vec3 m = camera->WorldToScreenPoint(catchButton->transform().position());
    return glm::distance(position, vk::Vec2(s.x, s.y)) <= glm::distance(position, vk::Vec2(m.x, m.y));
}

// The finger-sized hotspots of controls this close on the gun overlap (an M1911's magazine catch
// covers the slide stop's thumb piece at any screen size), and a tap that worked both would drop the
// fresh magazine while letting the slide go on it. Where they overlap a press is the nearer control's.
bool RangeGestureInput::IsTouchOnSlideRelease(vk::Vec2 position) const
{
    return InSlideReleaseHotspot(position) &&
           (!InMagazineReleaseHotspot(position) || NearerSlideReleaseThanMagazineRelease(position));
}

bool RangeGestureInput::IsTouchOnMagazineRelease(vk::Vec2 position) const
{
    // Uses the same comparison as IsTouchOnSlideRelease, negated, so a point in both hotspots
    // belongs to exactly one control.
    return InMagazineReleaseHotspot(position) &&
           (!InSlideReleaseHotspot(position) || !NearerSlideReleaseThanMagazineRelease(position));
}

bool RangeGestureInput::IsLeftSideVisible() const
{
    const vk::SceneObject* gun = gunRoot.Get();
    const vk::Camera* camera = ResolveCamera();
    if (gun && camera) {
        const vk::Vec3 toCamera = camera->transform().position() - gun->transform().position();
        const float distanceSquared = glm::dot(toCamera, toCamera);
        // Closer than 0.01 units there is no reliable direction to the camera, and the side last
        // chosen is used. Otherwise the left side shows when the gun's right axis points away from
        // the camera, whatever rotationSide_ says.
        if (distanceSquared > 1e-4f)
            return glm::dot(gun->transform().right(), toCamera / std::sqrt(distanceSquared)) < 0;
    }
    return rotationSide_ == GunSide::Left;
}

} // namespace velkaro
