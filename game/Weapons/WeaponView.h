#pragma once
// WeaponView presents the pistol in the player's hand. It decides nothing about the mechanics: it
// listens to the weapon controller's events, reads the weapon state, the gesture recogniser and the
// attitude sensor, and moves scene nodes: the gun mount (the hand's pose), the gun root (the shot's
// kick), the model's slide, hammer and magazine, and spawned effects. It also places the gun over
// the iron sights and holds the sight calibration.
//
// The view is a composition: each concern is a part that owns its state, and the view binds them,
// routes the weapon's events and runs the frame in order.
//   rig          WeaponViewRig       the bound collaborators, the model's nodes, the applied weapon
//   locators     WeaponLocators      the model's nodes found by name (in the rig)
//   kick         GunKick             the gun root's shot and rack kicks
//   pose         WeaponPose          the mount's held pose, recoil return, swing, forward-push scale
//   tip          TipSway             the wrist's tilt control and passive sway
//   sights       IronSights          the alignment over the sights
//   adjustment   SightAdjustment     the session's calibration and the calibration round's mode
//   slide        WeaponSlide         the slide's follow, blowback, rack and lock
//   hammer       WeaponHammer        the hammer's fall and re-cock
//   magazine     WeaponMagazine      the magazine shown, dropped, staged, dragged and seated
//   (cartridges  MagazineCartridges  which rounds are shown, inside the magazine part)
//   (loose       LooseMagazine       the copy that falls out of the grip, made by the magazine part)
//   effects      WeaponEffects       the muzzle flash, ejected casings and rounds, their templates
// The tuning of all of them is one value, `settings` (WeaponViewSettings), read from the asset
// "WeaponView" when the view is created; a caller that wants other values assigns them there.
//
// One WeaponView lives on the start-up root for the whole run (RuntimeBootstrap creates it). At every
// round start the session calls, in this order: ApplyWeaponDefinition, SetRuntimeModelParts,
// Configure (with the new model and mount from BuildCameraRig). References are not owned and may
// vanish at any time; every step skips what is missing. The per-frame pose runs in LateUpdate, after
// the aim and the camera pivot of this frame are known. The parts' routines are this component's.
#include "Weapons/GunKick.h"
#include "Weapons/IronSights.h"
#include "Weapons/SightAdjustment.h"
#include "Weapons/TipSway.h"
#include "Weapons/WeaponEffects.h"
#include "Weapons/WeaponHammer.h"
#include "Weapons/WeaponMagazine.h"
#include "Weapons/WeaponModelSource.h"
#include "Weapons/WeaponPose.h"
#include "Weapons/WeaponSlide.h"
#include "Weapons/WeaponViewRig.h"
#include "Weapons/WeaponViewSettings.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>

namespace vk {
class Camera;
class Random;
class Transform;
} // namespace vk

namespace velkaro {

class RangeGestureInput;
class SensorInputService;
class WeaponController;
class WeaponState;
struct WeaponDefinition;

class WeaponView : public vk::Component {
public:
    WeaponView();

    // The tuning in force (see WeaponViewSettings for who else writes it and when).
    WeaponViewSettings settings;
    // What the parts work on; written only by the view.
    WeaponViewRig rig;

    // ---- calls of the round start ----
    // Per-weapon presentation settings; nothing for no definition.
    void ApplyWeaponDefinition(const WeaponDefinition* definition);
    // A slide node and magazine templates supplied by the model instead of found; none and false
    // only forgets the slide so that it is found anew on the next model.
    void SetRuntimeModelParts(vk::Transform* runtimeSlideTransform, ModelTemplate runtimeMagazineModel,
                              ModelTemplate runtimeMagazineFullModel, bool disableDefaultMagazineFallback);
    // Binds the view; present arguments replace the stored references. Forgets everything found on
    // the previous model when a gun transform is given.
    void Configure(WeaponController* controller, WeaponState* state, vk::Transform* gunTransform,
                   vk::Transform* mountTransform, RangeGestureInput* gesture, SensorInputService* sensor);

    // ---- event handlers (attached while enabled and bound) ----
    void HandleShot(vk::Vec3 origin, vk::Vec3 direction);
    void HandleChamberRoundEjected();
    void HandleDryFire();
    void HandleRack();
    void HandleMagazineEjected();
    void HandleReloaded();

    // ---- slide, hammer and magazine ----
    vk::Vec3 GetSlideRackOffset() const { return slide_.RackOffset(); }
    float GetSlidePull() const { return slide_.Pull(); }
    float GetMagazinePull() const { return magazine_.Pull(); }
    vk::SceneObject* GetMagazineAnchor() const { return magazine_.Anchor(); }
    vk::Vec3 ResolveMagazineInsertAxisWorld(vk::SceneObject* axisSource, vk::SceneObject* anchor) const
    {
        return magazine_.InsertAxisWorld(axisSource, anchor);
    }
    vk::Vec3 GetMagazineInsertAxisLocal(vk::SceneObject* space = nullptr) const { return magazine_.InsertAxisLocal(space); }
    bool IsIntegratedMagazineVisual() const { return magazine_.IsIntegrated(); }
    // Raised with each dropped magazine copy (tests, diagnostics).
    vk::Event<vk::SceneObject*>& MagazineDropped;

    // ---- iron sights ----
    // Places the mount so the bore looks along the camera and the rear sight sits ironSightDistance in
    // front of it (plus the calibration offsets); false (retried next frame) without camera, mount or
    // barrel node, or when not wanted or already aligned.
    bool AlignIronSights();
    // Forgets the alignment and the aim jitter, aligns again and recaptures the mount's rest pose.
    void RealignIronSights();
    // RESET VIEW (the recenter gesture, R, the button) while aiming: tip offsets, sway and mount recoil
    // cleared and the gun put straight onto the realigned rest pose, sights zeroed on the line of sight.
    void ResetSightPicture();
    vk::Vec3 GetRearSightPoint() const { return sights_.RearSightPoint(); }
    // (back, front) focus distances of the sights, metres.
    vk::Vec2 GetSightFocusDistances() const { return sights_.FocusDistances(); }

    // ---- sight calibration ----
    // Round start: the weapon's stored calibration becomes the session's, with its shot-direction
    // correction; without one (or with a record of an earlier version's defaults) the defaults, with the
    // correction that zeroes the sights at targetCenter (not stored). The sights realign on the next frame.
    void LoadCalibrationFromPrefs(vk::Vec3 targetCenter);
    // The session is over: no calibration is in force (and no shot-direction correction) until the next
    // round start loads one.
    static void ForgetSessionCalibration() { SightAdjustment::ForgetSession(); }
    // The calibration round's adjustment mode: a steady picture and sights moved by the pads.
    void SetDebugSightAdjustments(bool enabled);
    bool IsDebugSightAdjustActive() const { return adjustment_.IsActive(); }
    // One pad press (0, +1) up or (0, -1) down; only the vertical part counts. In the mode only.
    void NudgeDebugRearSightPixels(vk::Vec2 delta);
    void NudgeDebugFrontSightPixels(vk::Vec2 delta);
    // In the mode: true with the nudges, offset (m) and rotation (deg) in force; otherwise false, zeros.
    bool TryGetDebugSightReadout(vk::Vec2& rearPixels, vk::Vec2& frontPixels, vk::Vec2& offsetMeters,
                                 vk::Vec3& rotationDegrees) const;
    // The "CALIBRATE" button: the current sights become the session's and the weapon's stored
    // calibration, with a correction aimed at the target centre. In the mode only.
    void CommitCalibrationFromDebug(vk::Vec3 targetCenter);
    // The rotation taking the bore's forward axis onto the target centre raised by the estimated drop.
    vk::Quat ComputeCalibrationCorrection(vk::Vec3 targetCenter);
    // The vacuum drop (m) of a bullet at the muzzle velocity over the horizontal distance.
    float EstimateDropCompensation(vk::Vec3 origin, vk::Vec3 targetCenter);
    // The applied weapon's id, or "default" when blank: the calibration's scope.
    std::string GetCalibrationScopeId() const;
    static vk::Vec2 PixelsToWorld(const vk::Camera* camera, float distance, vk::Vec2 pixels)
    {
        return SightAdjustment::PixelsToWorld(camera, distance, pixels);
    }

    // ---- queries ----
    vk::SceneObject* MagazineReleaseAnchor() const { return rig.locators.magazineReleaseAnchor.Get(); }
    vk::SceneObject* SlideReleaseAnchor() const { return rig.locators.slideReleaseAnchor.Get(); }
    bool IsTipControlTouchHeld() const { return tip_.IsControlTouchHeld(); }
    bool IsGlock19Active() const { return rig.isGlock19; }
    float GetMuzzleVelocity();
    vk::Vec3 GetTipAdjustEuler() const { return {tip_.TipAdjustAngles().x, tip_.TipAdjustAngles().y, 0}; }
    // The mount's pose scale from the safe area's height (1 without a screen).
    float GetPoseScale() const { return pose_.PoseScale(); }
    // Locators, found again on each call; the effects call it before every use.
    void ResolveWeaponLocators();
    // Where random numbers come from; the shared generator unless a test gives its own.
    void SetRandomSource(vk::Random* random) { rig.random = random; }
    // Raised with each spawned flash and ejected object (tests, diagnostics).
    vk::Event<vk::SceneObject*> MuzzleFlashSpawned;
    vk::Event<vk::SceneObject*, bool> ObjectEjected; // object, fired casing (else live round)

    // The parts, for tools and tests that look at the presentation's state.
    const GunKick& Kick() const { return kick_; }
    const WeaponPose& Pose() const { return pose_; }
    const TipSway& Tip() const { return tip_; }
    const IronSights& Sights() const { return sights_; }
    const WeaponSlide& Slide() const { return slide_; }
    const WeaponHammer& Hammer() const { return hammer_; }
    const WeaponMagazine& Magazine() const { return magazine_; }
    const WeaponEffects& Effects() const { return effects_; }

    // ---- helpers shared with the model searches ----
    static vk::SceneObject* FindLocator(vk::SceneObject* root, std::string_view keyword);
    static vk::SceneObject* FindSlideTransform(vk::SceneObject* root);
    static int GetTransformDepth(const vk::SceneObject* node);
    static void SetRenderersEnabled(vk::SceneObject* root, bool enabled);
    static void SetLayerRecursively(vk::SceneObject* object, int layer);
    static bool IsAmmoName(std::string_view name);
    static float NormalizeAngle(float degrees) { return TipSway::NormalizeAngle(degrees); }
    static float ApplyDeadZone(float value, float deadZone) { return TipSway::ApplyDeadZone(value, deadZone); }
    static std::string NormalizeAudioPath(std::string_view path) { return WeaponEffects::NormalizeAudioPath(path); }
    static vk::AudioClipPtr LoadWeaponAudioClip(const WeaponDefinition* definition, std::string_view rawPath)
    {
        return WeaponEffects::LoadWeaponAudioClip(definition, rawPath);
    }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Loads what the first shot would otherwise load: the effect models missing a template (flash,
    // casing, live round, magazines) and the casing's landing sound.
    void EnsureEffectTemplates();

private:
    void AttachHandlers();
    void DetachHandlers();
    // A casing or live round out of the port (the barrel, the gun without one).
    void Eject(const ModelTemplate& model, float ejectForce, float torque, bool casing);
    void CaptureMountDefaults() { pose_.CaptureMountRest(); }
    void ResetTipAdjustState(bool clearSway) { tip_.Reset(clearSway); }
    void ApplyDebugSightAdjustments();
    // The calibration correction measured with the camera turned onto the target (the pose the
    // sights are calibrated in), whatever the camera looks at now; the pose is restored after.
    vk::Quat ComputeCorrectionOnSightLine(vk::Vec3 targetCenter);
    // The values ApplyWeaponDefinition adjusts per weapon, as they were before the first weapon.
    struct PerWeaponDefaults {
        vk::Vec3 rotateMountOffsetRight, rotateMountOffsetLeft, operationMagazineOffset;
        float magazineStageFraction, magazineSeatInset;
        bool lockMagazineDropRotation;
    };
    std::optional<PerWeaponDefaults> perWeaponDefaults_;

    GunKick kick_;
    IronSights sights_;
    WeaponPose pose_;
    TipSway tip_;
    SightAdjustment adjustment_;
    WeaponSlide slide_;
    WeaponHammer hammer_;
    WeaponEffects effects_;
    WeaponMagazine magazine_;

    // The applied weapon's trimmed id ("default" for none): keys the calibration scope.
    std::string calibrationWeaponId_ = "m1911";
    float cachedMuzzleVelocity_ = -1; // not yet read
    bool handledRoundCompleteShot_ = false;

    vk::Ref<WeaponController> attachedController_;
    vk::EventHandle shotHandle_ = 0, chamberEjectHandle_ = 0;
    vk::EventHandle dryFireHandle_ = 0, recockHandle_ = 0, rackHandle_ = 0, magazineEjectedHandle_ = 0, reloadedHandle_ = 0;
};

} // namespace velkaro
