#pragma once
// RangeGestureInput turns the finger on the screen into the operations of a pistol: the rotate swipe
// between the aiming pose and the side-on operation pose, drawing the slide back and letting it go,
// the slide release and magazine release hotspots, dragging or jolting a magazine into the grip, and
// recentering the aim. It never touches the weapon: it publishes one-frame triggers and two continuous
// pulls that WeaponController turns into state changes and the gun view turns into motion.
//
// Lives on the root object for the whole run, created by RuntimeBootstrap before WeaponController so
// that its Update runs first and the controller reads this frame's triggers. The round start hands it
// the gun model's root and the camera (Configure); the gun view hands it the slide, magazine and the
// two hotspot anchors and feeds the animated pulls and the slide lock back every frame. None of the
// references is owned. Only touch 0 drives gestures; further fingers serve the two-finger recenter and
// a second finger on the slide release. The SDL source makes the left mouse button touch 0, so the
// mouse drives the same gestures on a desktop.
#include "Input/AimSolver.h"
#include "Input/WeaponHotspotProfile.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Bounds.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace vk {
class Camera;
class SceneObject;
class Transform;
} // namespace vk

namespace velkaro {

// The side towards which the gun was swung when it was rotated.
enum class GunSide : int { Right = 0, Left = 1 };

// One tinted screen rectangle of the debug overlay (pixels, presentation coordinates).
struct GestureOverlayZone {
    vk::Rect rect;
    vk::Color color;
};

class RangeGestureInput : public vk::Component {
public:
    // ---- tuning (fractions are of the short screen side) ----
    float gunSwipeThreshold = 0.12f;           // drag length of a full slide or magazine pull
    float gunSwipeDrift = 0.1f;                // allowed vertical drift of the exit swipe
    float rotateSwipeThreshold = 0.16f;        // travel of the rotate swipe
    float rotateSwipeDrift = 0.12f;            // allowed vertical drift of the rotate swipe
    float operationExitSwipeThreshold = 0.08f; // travel of the exit swipe
    float operationExitMinPixels = 50;
    float minSwipePixels = 90;
    float lookClampPitch = 35; // degrees; not above 0: the aim solver's maxPitch
    bool allowTwoFingerRecenter = false;
    float touchRaycastDistance = 4; // metres
    vk::LayerMask gunTouchMask = vk::layers::Bit(8); // the layer the camera rig puts the gun model on
    bool allowSwipeAim = false;
    bool allowRotateAnywhere = false;
    bool allowMagazineManipulation = true;
    bool allowMagazineSwipe = true;
    bool allowMagazineTapEject = false;
    bool allowOperationSwipe = true;
    bool operationSwipeBottomOnly = true;
    float operationSwipeZoneHeight = 0.5f; // of the safe area, from its bottom
    vk::Vec2 slideReleaseHotspotSize{240, 70};
    float slideReleaseRightTrimFraction = 0.4f;
    vk::Vec2 magazineReleaseHotspotSize{156, 117};
    float slideRackReleaseThreshold = 0.85f;
    float tapReleasePixels = 22;
    float insertBumpDelta = 0.6f; // g per frame
    float insertBumpCooldown = 0.45f;
    float insertBumpMaxPull = 0.7f;
    float slideDragActivationFraction = 0.18f;
    float maxSlidePull = 1.2f;
    float slideReleaseUnlockThreshold = 1.02f;
    float magazineInsertThreshold = 0.15f;
    bool showGestureOverlays = false;
    vk::Color operationZoneColor{0.1f, 0.5f, 1, 0.2f};
    vk::Color slideZoneColor{1, 0.2f, 0.2f, 0.2f};
    vk::Color magazineZoneColor{0.2f, 1, 0.3f, 0.2f};
    vk::Color slideReleaseZoneColor{1, 0.9f, 0.1f, 0.2f};
    vk::Color magazineReleaseZoneColor{0.2f, 0.9f, 0.4f, 0.2f};

    // The gameplay picture is shown turned by 180 degrees: raw positions are mirrored before any test.
    bool presentationInverted = false;

    // ---- references (not owned) ----
    vk::Ref<SensorInputService> sensorInput;
    vk::Ref<AimSolver> aimSolver;
    vk::Ref<vk::SceneObject> gunRoot, magazineRoot, slideRoot, slideReleaseAnchor, magazineReleaseAnchor;
    vk::Ref<vk::Camera> aimCamera; // absent: the scene's main camera

    // Whether a finger is over an interactive UI element (raw touch, physical screen), set by whoever
    // owns the UI event system. Empty means there is none, and no touch is over the UI.
    std::function<bool(const vk::Touch&)> pointerOverUi;

    // ---- outputs, read after this component's Update in the same frame ----
    bool RackTriggered() const { return rackTriggered_; }
    bool RecenterTriggered() const { return recenterTriggered_; }
    bool EjectTriggered() const { return ejectTriggered_; }
    bool InsertTriggered() const { return insertTriggered_; }
    bool SlideReleaseTriggered() const { return slideReleaseTriggered_; }
    bool RotateTriggered() const { return rotateTriggered_; }
    float SlidePull() const { return slidePull_; }
    float MagazinePull() const { return magazinePull_; }
    bool IsGunRotated() const { return isGunRotated_; }
    GunSide RotationSide() const { return rotationSide_; }
    bool SlideLocked() const { return slideLocked_; }
    bool IsTouchingGun() const { return touchOnGun; }
    bool IsTouchingMagazine() const { return touchOnMagazine; }
    bool SlideDragActive() const { return slideDragActive; }
    bool MagazineDragActive() const { return magazineDragActive; }
    bool IsAutoRotated() const { return autoRotateActive; }
    bool LeftSideVisible() const { return IsLeftSideVisible(); }
    // The hotspot sizes as this frame's screen uses them (PixelSizeScale).
    vk::Vec2 SlideReleaseHotspotSize() const { return slideReleaseHotspotSize * pixelSizeScale_; }
    vk::Vec2 MagazineReleaseHotspotSize() const { return magazineReleaseHotspotSize * pixelSizeScale_; }
    // The pixel sizes above (the gesture floors and the hotspots) are set for a screen 1080 pixels
    // across. The gun is drawn in proportion to the screen, so on a smaller one (a 720-pixel phone, a
    // desktop window) they shrink with the short side, or the release hotspots would spread over the
    // slide, and a slide shorter on screen than the drag floor could never be drawn back far enough.
    // Never above 1: a larger screen keeps the 1080-pixel sizes.
    static constexpr float ReferenceShortSidePixels = 1080;
    static float PixelSizeScale(const vk::Input& input);
    float SlideReleaseRightTrimFraction() const;
    float MagazineInsertThreshold() const { return magazineInsertThreshold; }
    float MaxSlidePull() const { return maxSlidePull; }

    // ---- configuration ----
    // Present arguments replace the stored references; then the per-round permissions return to their
    // defaults (no rotate-anywhere, magazine drag on, magazine tap-eject off).
    void Configure(SensorInputService* sensor, AimSolver* aim, vk::Transform* gun, vk::Camera* cameraOverride);
    // Hotspot sizes (each side at least 1 pixel) and the slide-release trim; nothing without a profile.
    void ApplyWeaponHotspotProfile(const WeaponHotspotProfile* hotspotProfile);
    void SetMagazineRoot(vk::Transform* node);
    void SetSlideRoot(vk::Transform* node);
    void SetSlideReleaseAnchor(vk::Transform* node);
    void SetMagazineReleaseAnchor(vk::Transform* node);
    void SetPresentationInverted(bool inverted) { presentationInverted = inverted; }
    void SetSlideLocked(bool locked) { slideLocked_ = locked; }
    // The Set* forms leave a pull alone while the finger drags it; the Force* forms always apply.
    void SetSlidePull(float value);
    void ForceSlidePull(float value);
    void SetMagazinePull(float value);
    void ForceMagazinePull(float value);
    void ResetTriggers();
    // Recenter from an on-screen control: RecenterTriggered this frame and the aim recentered now.
    void TriggerRecenter();
    // The sensor takes its current pose as the reference; the swipe offset is dropped and the aim snaps.
    void ApplyRecenter();
    // lockRotation keeps the rotate swipe from the aiming pose off while the gun is shown side-on.
    void SetGunRotated(bool rotated, bool lockRotation);
    void SetRotationSide(GunSide side);
    void SetAllowRotateAnywhere(bool allow) { allowRotateAnywhere = allow; }
    void SetAllowSwipeAim(bool allow) { allowSwipeAim = allow; }
    // Turning the rotate swipes off also returns the gun to the aiming pose.
    void SetAllowOperationSwipe(bool allow);

    // ---- queries (presentation positions, pixels from the bottom left) ----
    // From the camera and the gun's pose; without them, from the side of the last rotate swipe.
    bool IsLeftSideVisible() const;
    bool IsTouchOnGun(vk::Vec2 position) const;
    bool IsTouchOnMagazine(vk::Vec2 position) const;
    bool IsTouchOnSlide(vk::Vec2 position) const;
    bool IsTouchInOperationZone(vk::Vec2 position) const;
    // A press on a release hotspot; where the two overlap, only on the one whose control is nearer.
    bool IsTouchOnSlideRelease(vk::Vec2 position) const;
    bool IsTouchOnMagazineRelease(vk::Vec2 position) const;
    bool IsTouchOverUi(const vk::Touch& touch) const;
    vk::Vec2 GetPresentationScreenPosition(vk::Vec2 rawPosition) const;

    // Screen angle of the anchor's up axis (that of its parent when it has one), 0 when it points
    // straight up; false when behind the camera or too short on screen to tell.
    static bool TryGetAnchorScreenRotationDegrees(const vk::Camera& camera, const vk::Transform& anchor, float& degrees);
    // World bounds of a node: its first collider (inactive ones too), else all its renderers.
    static bool TryGetBounds(const vk::Transform& root, vk::Bounds& bounds);
    // Screen box around the bounds' corners; false when all lie behind the camera or it is a sliver.
    static bool TryGetScreenRect(const vk::Bounds& bounds, const vk::Camera& camera, vk::Rect& rect);
    // The debug zones for the interface pass to draw this frame (none unless showGestureOverlays).
    std::vector<GestureOverlayZone> CollectOverlayZones() const;

    void Update() override;

protected:
    bool rackTriggered_ = false, recenterTriggered_ = false, ejectTriggered_ = false, insertTriggered_ = false;
    bool slideReleaseTriggered_ = false, rotateTriggered_ = false;
    bool isGunRotated_ = false;
    GunSide rotationSide_ = GunSide::Right;
    bool slideLocked_ = false;
    float slidePull_ = 0, magazinePull_ = 0;

    // ---- per-touch state ----
    vk::Vec2 swipeStart{0, 0};
    bool swipeActive = false;
    bool touchOnGun = false, touchOnMagazine = false, touchOnSlide = false, touchInOperationZone = false;
    bool touchOnSlideRelease = false, touchOnMagazineRelease = false;
    bool swipeStartOnGun = false, swipeStartOnMagazine = false, swipeStartOnSlide = false;
    bool swipeStartOnSlideRelease = false;
    vk::Vec2 slideReleaseStartPosition{0, 0};
    bool swipeStartOnMagazineRelease = false;
    vk::Vec2 magazineReleaseStartPosition{0, 0};
    bool gestureConsumed = false; // this touch has produced its gesture
    vk::Vec2 lastTouchPosition{0, 0};
    bool touchOverUi = false;
    bool autoRotateActive = false;
    vk::Vec3 lastAcceleration{0, 0, 0};
    bool hasAcceleration = false;
    float nextBumpTime = 0;
    bool slideDragActive = false, magazineDragActive = false;
    float slideDragDirection = 1;
    float slideDragStartPull = 0, magazineDragStartPull = 0;
    vk::Vec2 slideDragStartPosition{0, 0}, magazineDragStartPosition{0, 0};
    bool recenterHeld = false;
    float lastRotateDirection = 1;
    std::unordered_map<int, vk::Vec2> slideReleaseTapStarts;
    float pixelSizeScale_ = 1; // PixelSizeScale of this frame
    bool mousePointer_ = false; // the desktop's mouse is the finger (PlatformState::desktopControls)

private:
    // Pixel thresholds of this frame, scaled by the short screen side.
    struct Thresholds {
        float fullPull, exitDrift, exitTravel, rotateTravel, rotateDrift, dragStart, tap;
    };
    Thresholds ComputeThresholds(const vk::Input& input) const;

    void StepTwoFingerRecenter(const vk::Input& input, bool wasRotated);
    void StepMultiTouchSlideRelease(const vk::Input& input, float tap);
    // False when the step ends here (the remaining steps are skipped this frame).
    bool StepPrimaryTouch(const vk::Input& input, const Thresholds& t);
    bool TouchBegan(const vk::Touch& touch, vk::Vec2 p);
    bool TouchMoved(vk::Vec2 p, const Thresholds& t);
    void TouchEnded(vk::Vec2 p, const Thresholds& t);
    void StepMagazineJolt(const vk::Input& input);
    // A game controller's buttons: Y turns the gun; side-on X racks, B releases the slide, the left
    // shoulder drops the magazine and the right one seats a fresh one.
    void StepGamepad(const vk::Input& input);

    bool RotateZoneHolds() const;
    bool SlideDragAllowed() const; // the finger is on the slide (or on the gun when it has no slide)
    void ApplySwipeAim(vk::Vec2 delta);
    void ClearTouch();

    vk::Camera* ResolveCamera() const;
    // Colliders on the touch layers along the ray through p, nearest first.
    bool IsNodeUnderTouch(const vk::SceneObject* node, vk::Vec2 position, bool nearestOnly) const;
    // p relative to the anchor's screen point, turned into the anchor's frame; false when behind.
    bool TryGetHotspotOffset(const vk::SceneObject* anchor, vk::Vec2 position, vk::Vec2& offset) const;
    // The two release hotspots' own shapes, before their overlap is shared out.
    bool InSlideReleaseHotspot(vk::Vec2 position) const;
    bool InMagazineReleaseHotspot(vk::Vec2 position) const;
    // Whether the slide stop's anchor is at least as near on screen as the magazine catch's (true
    // when either cannot be placed: then there is no overlap to share out).
    bool NearerSlideReleaseThanMagazineRelease(vk::Vec2 position) const;

    mutable std::vector<vk::RaycastHit> touchHits_; // kept between casts: a drag casts every frame
};

} // namespace velkaro
