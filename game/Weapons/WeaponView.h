#pragma once
// WeaponView presents the pistol in the player's hand. It decides nothing about the mechanics: it
// listens to the weapon controller's events, reads the weapon state, the gesture recogniser and the
// attitude sensor, and moves scene nodes:
//   - the gun mount (parent of the model; owned by the camera rig): aiming pose, side-on operation
//     pose, rack pose, a small random base aim jitter, the wrist's tip adjust and sway, mount recoil;
//   - the gun root (the model): the kick of every shot and the forward-push distance scale;
//   - the model's parts and locators, found by name (barrel, ejection port, magazine, trigger, hammer,
//     slide) and the two hotspot anchors it creates under the trigger;
//   - spawned effects: the muzzle flash and ejected casings and live rounds as physical bodies.
// It also places the gun over the iron sights (the rear sight a fixed distance in front of the eye,
// the bore along the line of sight, plus the session's sight calibration).
//
// One WeaponView lives on the start-up root for the whole run (RuntimeBootstrap creates it). At every
// round start the session calls, in this order: ApplyWeaponDefinition, SetRuntimeModelParts,
// Configure (with the new model and mount from BuildCameraRig). References are not owned and may
// vanish at any time; every step skips what is missing. The per-frame pose runs in LateUpdate, after
// the aim and the camera pivot of this frame are known. Kicks are routines owned by this component.
#include "Weapons/RecoilSwing.h"
#include "Weapons/WeaponModelSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vk {
class Camera;
class Material;
class Random;
class Renderer;
class Rigidbody;
} // namespace vk

namespace velkaro {

class BallisticsSystem;
class WeaponController;
class WeaponState;
class RangeGestureInput;
class SensorInputService;
struct WeaponDefinition;

class WeaponView : public vk::Component {
public:
    // ---- references (not owned) ----
    vk::Ref<WeaponController> weapon;
    vk::Ref<WeaponState> weaponState;
    vk::Ref<RangeGestureInput> gestureInput; // found in the scene when enabled without one
    vk::Ref<SensorInputService> sensorInput; // found in the scene when enabled without one
    vk::Ref<vk::SceneObject> gunRoot;
    vk::Ref<vk::SceneObject> slideTransform;
    vk::Ref<vk::SceneObject> gunMount;
    vk::Ref<BallisticsSystem> ballisticsSystem; // muzzle velocity source, found in the scene on first use

    // ---- recoil of the gun model and of the mount ----
    vk::Vec3 recoilOffset{0, -0.015f, -0.04f};
    float recoilDuration = 0.07f;
    vk::Vec3 recoilRotation{-2.4f, 0.4f, 0.15f};
    vk::Vec3 recoilRotationVariance{0.4f, 0.25f, 0.2f};
    float recoilRotationDuration = 0.08f;
    vk::Vec3 recoilMountRotation{-1.4f, 0.2f, 0.3f};
    vk::Vec3 recoilMountVariance{0.3f, 0.2f, 0.25f};
    float recoilMountVelocityDamping = 0.35f;
    float recoilMountKickMultiplier = 1;
    float recoilMountReturnSpeed = 10;
    float recoilMountRecoveryTime = 0.16f;
    float recoilMountMaxSpeed = 60;
    vk::Vec3 recoilMountClamp{4, 2.5f, 3.5f};

    // ---- poses ----
    vk::Vec3 rackMountOffset{0, 0.03f, 0.05f};
    vk::Vec3 rackMountEuler{-9, 0, 0};
    float rackMountSpeed = 6;
    // Side-on the gun comes up close for the hands to work it: the true-size pistol sits about as far
    // from the eye as its rear sight does when aiming.
    vk::Vec3 rotateMountOffsetRight{0.04f, 0.06f, 0.02f};
    vk::Vec3 rotateMountEulerRight{-6, -52, 0};
    vk::Vec3 rotateMountOffsetLeft{-0.04f, 0.06f, 0.02f};
    vk::Vec3 rotateMountEulerLeft{-6, 52, 0};
    float rotateMountSpeed = 7;
    float poseScaleReferenceHeight = 1700;
    float poseOffsetScaleMin = 0.8f, poseOffsetScaleMax = 1.05f;

    // ---- effects ----
    ModelTemplate muzzleFlashModel, casingModel, liveRoundModel, magazineModel, magazineFullModel;
    float muzzleFlashLifetime = 0.6f;
    // The flash's light: full at the shot, gone after this long (two frames at 60 fps).
    float muzzleFlashLightIntensity = 2.5f, muzzleFlashLightRange = 5, muzzleFlashLightSeconds = 0.034f;
    float casingLifetime = 20;
    // Ejected casings and rounds that still move under physics: one at rest, or the oldest beyond
    // this many, loses its body and lies where it is as a plain collider, so a new casing landing on
    // the pile no longer wakes and solves the whole pile.
    int maxMovingEjections = 8;
    float casingEjectForce = 14, casingTorque = 45;
    float liveRoundEjectForce = 10, liveRoundTorque = 35;
    float casingDrag = 1.2f, casingAngularDrag = 1.6f;
    vk::AudioClipPtr casingImpactClip;
    float casingImpactVolume = 0.25f;
    vk::Vec2 casingImpactPitchRange{0.9f, 1.1f};
    // Spin of an ejected object is limited to this (rad/s): the torque impulses above were tuned for
    // bodies whose spin the physics engine caps, and a 1 kg body of casing size would otherwise turn
    // at a million radians per second.
    float ejectMaxSpin = 7;

    // ---- further settings ----
    bool lockIronSightsOnFire = false;
    bool useFireAnimation = true;
    float distanceScaleFactor = 0.16f;
    vk::Vec2 distanceScaleRange{0.85f, 1.15f};
    float distanceScaleSmoothing = 8;
    bool useTiltForSightPitch = true;
    float tiltPitchScale = 1.65f, tiltPitchClamp = 24, tiltPitchSmoothing = 10;
    float tiltYawScale = 1.4f, tiltYawClamp = 20;
    bool usePassiveTipSway = true;
    float tipSwayImpulsePitch = 1.25f, tipSwayImpulseYaw = 0.82f;
    float tipSwaySpring = 26, tipSwayDamping = 4.8f;
    float tipSwayDeadZone = 0.2f; // degrees per second
    float tipSwayCarryPitch = 0.72f, tipSwayCarryYaw = 0.58f;
    float tipSwayRestDecay = 0.005f;
    float tipSwayPrecisionSpeed = 2.2f; // degrees per second
    float tipSwayPrecisionSettle = 14;
    float tipSwayMaxPitch = 4.5f, tipSwayMaxYaw = 3;
    bool usePhysicalTipRecoil = true;
    float recoilBulletMassGrains = 230, recoilPowderMassGrains = 6.5f, recoilGasVelocityFactor = 1.5f;
    float recoilPistolMassKg = 1.1f, recoilBoreAxisHeightMeters = 0.032f;
    float recoilPitchInertiaKgM2 = 0.095f, recoilYawInertiaKgM2 = 0.62f;
    float recoilTipVelocityScale = 2.8f;
    float recoilRightHandYawBias = 0.11f, recoilRightHandYawJitter = 0.05f;
    // The shot's rates drive the muzzle's swing (its return speed is recoilSwing.frequency); the grip
    // leaves it settled up to this far (degrees) from where it was held.
    float recoilResidualDegrees = 0.12f;
    // The pitch rate (degrees per second, before recoilTipVelocityScale) the gun's own kicks above
    // are drawn for: a 230 grain .45 hardball at 260 m/s from the 1.1 kg M1911 (the defaults above).
    // Other loads scale them by their own rate.
    float recoilKickReferencePitchRate = 81.26f;
    // Degrees of a random turn of the gun in the hand, drawn once per aligned pose. Off: a turn about the
    // rear sight moves the front post out of the notch, and the sights must be zeroed at rest.
    float baseAimRandomPitch = 0, baseAimRandomYaw = 0, baseAimRandomRoll = 0;
    bool allowAutoOperationPose = false;

    // How the magazine is shown (read by the slide and magazine animation).
    bool forceFullMagazineVisual = true;
    bool showAllRoundsInFullMagazine = true;
    bool hideLooseAmmoInGun = false;
    bool allowDefaultMagazineModelFallback = true;
    // Local positions of the two hotspot anchors under the trigger (from the hotspots profile).
    vk::Vec3 slideReleaseAnchorOffset{0.019f, 0.012f, 0.01f};
    vk::Vec3 magazineReleaseAnchorOffset{-0.04f, -0.011f, -0.048f};

    // ---- slide and rack ----
    vk::Vec3 rackOffset{0, 0, -0.06f};      // kick of the whole gun on a rack when the model has no slide
    vk::Vec3 slideRackOffset{0, 0, -0.04f}; // slide travel when its own axis is off or unusable
    float slideRackDistance = 0.04f;        // travel along the slide's axis; <= 0: |slideRackOffset|
    bool useDynamicSlideAxis = true;
    vk::Vec3 slideFireOffset{0, 0, -0.045f}; // blowback on a shot
    float slideFireDuration = 0.08f;
    float slideReturnDuration = 0.14f; // run home after a drag or a slide release
    float rackDuration = 0.32f;
    float slideLockAnimatorGrace = 0.22f;

    // ---- hammer ----
    vk::Vec3 hammerDropEuler{-60.6f, 8.4f, -10.5f}; // drop rotation when the axis form is off
    bool useAxisHammerDrop = true;
    vk::Vec3 hammerDropAxisLocal{1, 0, 0};
    float hammerDropAngle = 60.6f;      // degrees from cocked to down
    float hammerBaseOffsetAngle = -60;  // about the same axis, applied to both poses
    float hammerDropDuration = 0.05f;
    float hammerRecockDelay = 0.06f;
    float hammerRecockDuration = 0.08f;
    float hammerDropSampleTime = 0.05f;
    bool invertHammerSamples = true;

    // ---- magazine ----
    float magazineDropLifetime = 6;
    float magazineEjectForce = 2.4f;
    bool gentleMagazineDrop = true;
    float magazineDropVelocity = 0.2f; // m/s
    float magazineDropStartOffset = 0.03f;
    bool lockMagazineDropRotation = true;
    float magazineInsertDistance = 0.22f; // seated to fully out along the insert axis
    float magazineInsertDuration = 0.18f;
    float magazineStageDelay = 1;
    float magazineStageFraction = 0.5f; // from fully out towards seated
    float magazineStageDuration = 0.22f;
    float magazineSeatInset = 0.003f;
    float topRoundHeightTolerance = 0.015f;
    float magazineDropDrag = 0.6f, magazineDropAngularDrag = 0.8f;
    vk::Vec3 operationMagazineOffset{0, 0, -0.01f};
    bool showSingleBulletInFullMagazine = true, forceShowTopRoundWhenLoaded = true;

    // ---- iron sights ----
    bool alignIronSights = true;
    float ironSightDistance = 0.6f;
    vk::Vec2 ironSightOffset{0, 0};
    vk::Vec3 ironSightRotationOffset{0, 0, 0};
    bool useRearSightPivot = true;
    vk::Vec3 rearSightPivotOffset{0, 0.03f, -0.12f};
    float debugFrontSightDistance = 0.22f; // rear to front sight; the model's sight radius once bound
    bool debugSightAdjustActive = false; // the calibration round's adjustment mode: no kick, steady picture
    // Adjustment mode: the pads' accumulated nudges (screen pixels), the values they start from, and
    // the presentation settings the mode overrides, restored when it ends.
    vk::Vec2 debugRearSightPixels{0, 0}, debugFrontSightPixels{0, 0};
    vk::Vec2 debugBaseIronSightOffset{0, 0};
    vk::Vec3 debugBaseIronSightRotationOffset{0, 0, 0};
    vk::Vec2 debugSavedIronSightOffset{0, 0};
    vk::Vec3 debugSavedIronSightRotationOffset{0, 0, 0};
    bool debugSavedUseTiltForSightPitch = true;
    float debugSavedDistanceScaleFactor = 0.16f;
    vk::Vec2 debugSavedDistanceScaleRange{0.85f, 1.15f};
    float debugSavedBaseAimRandomPitch = 0, debugSavedBaseAimRandomYaw = 0, debugSavedBaseAimRandomRoll = 0;
    bool ironSightsAligned = false;
    vk::Vec3 rearSightPivotLocal{0, 0, 0};
    bool rearSightPivotValid = false;
    // The sight calibration in force for the session (shared by every view).
    static inline bool calibrationActive = false;
    static inline vk::Vec2 calibratedIronSightOffset{0, 0};
    static inline vk::Vec3 calibratedIronSightRotation{0, 0, 0};
    // The calibration of a weapon the player has never calibrated: the rear notch's top on the line of
    // sight and the gun parallel to it, so the front post sits level in the notch.
    static constexpr vk::Vec2 DefaultCalibrationOffset{0, 0};
    static constexpr vk::Vec3 DefaultCalibrationRotation{0, 0, 0};

    // ---- captured defaults ----
    vk::Vec3 defaultLocalPosition{0, 0, 0};
    vk::Quat defaultLocalRotation{1, 0, 0, 0};
    vk::Vec3 defaultSlidePosition{0, 0, 0};
    vk::Vec3 defaultMountPosition{0, 0, 0};
    vk::Quat defaultMountRotation{1, 0, 0, 0};
    vk::Vec3 baseGunScale{1, 1, 1};
    float cachedMuzzleVelocity = -1;
    std::string calibrationWeaponId = "m1911";

    // ---- run-time state ----
    vk::RoutineId activeRoutine = 0, recoilRotationRoutine = 0;
    bool manualSlideActive = false;
    vk::Vec3 recoilMountEuler{0, 0, 0}, recoilMountVelocity{0, 0, 0};
    vk::Ref<vk::SceneObject> barrelLocation, ejectionLocation, magazineLocation, magazineInsertAxis;
    vk::Ref<vk::SceneObject> magazineAnchor, triggerTransform, slideReleaseAnchor, magazineReleaseAnchor;
    vk::Ref<vk::SceneObject> hammerTransform;
    vk::Ref<vk::SceneObject> rearSightLocation; // the rear notch's locator, when the model has one
    bool tipAdjustActive = false, tipControlTouchHeld = false;
    // A touch that has been down while the gun was side-on (the swipe that turned it to aim) is no
    // hold on the aimed gun until it lifts.
    bool sideOnTouchHeld = false;
    vk::Quat tipAdjustBase{1, 0, 0, 0};
    vk::Vec2 tipAdjustAngles{0, 0}, tipControlAngles{0, 0}; // x pitch, y yaw (degrees)
    vk::Vec2 tipSwayAngles{0, 0}, tipSwayVelocity{0, 0}, tipSwayRestAngles{0, 0};
    vk::Quat tipSwayBaseOrientation{1, 0, 0, 0};
    bool tipSwayBaseValid = false;
    // The muzzle's recoil swing. It and the mount recoil are laid over the mount's followed pose,
    // about the rear sight (they are the hand's fast motion, which the pose-following would smear);
    // what of them the mount carries now.
    RecoilSwing recoilSwing;
    vk::Quat mountSwingRotation{1, 0, 0, 0};
    vk::Vec3 mountSwingOffset{0, 0, 0};
    bool baseAimJitterSet = false;
    vk::Vec3 baseAimJitterEuler{0, 0, 0};
    bool hasFireAnimator = false;
    bool handledRoundCompleteShot = false;
    bool poseDefaultsCaptured = false;
    vk::Vec3 defaultRotateMountOffsetRight{0, 0, 0}, defaultRotateMountOffsetLeft{0, 0, 0};

    // ---- slide, hammer and magazine run-time state ----
    struct BulletRootInfo {
        float Height = 0;
        bool HasCasing = false;
    };
    vk::RoutineId slideRoutine = 0, hammerRoutine = 0, magazineInsertRoutine = 0, magazineStageRoutine = 0;
    vk::Ref<vk::SceneObject> builtInMagazine;
    vk::Vec3 builtInMagazineLocalPosition{0, 0, 0}, builtInMagazineLocalScale{1, 1, 1};
    vk::Quat builtInMagazineLocalRotation{1, 0, 0, 0};
    vk::Ref<vk::SceneObject> insertedMagazine;
    bool insertedMagazineFull = false;
    bool pendingMagazineSeat = false, manualMagazineActive = false;
    vk::Vec3 defaultMagazineLocalPosition{0, 0, 0};
    vk::Ref<vk::SceneObject> defaultMagazinePoseSource;
    std::vector<vk::Ref<vk::Renderer>> magazineBulletRenderers;
    std::vector<std::pair<vk::Ref<vk::SceneObject>, BulletRootInfo>> bulletRootInfos;
    vk::Ref<vk::Renderer> primaryBulletRenderer;
    vk::Ref<vk::SceneObject> primaryBulletRoot;
    float primaryBulletRootHeight = -std::numeric_limits<float>::infinity();
    bool primaryBulletRootHasCasing = false;
    vk::Ref<vk::SceneObject> cachedGlockRoundRoot, glockRoundOne, glockRoundTwo, glockRoundThree;
    vk::Quat hammerCockedRotation{1, 0, 0, 0}, hammerDownRotation{1, 0, 0, 0}, hammerCurrentRotation{1, 0, 0, 0};
    bool hammerIsCocked = true, hammerOverrideActive = false;
    float slideLockAnimatorUntil = 0; // game time
    float defaultMagazineStageFraction = 0.5f, defaultMagazineSeatInset = 0.003f;
    vk::Vec3 defaultOperationMagazineOffset{0, 0, -0.01f};
    bool defaultLockMagazineDropRotation = true;

    // Loaded once for the Glock 19 ("Materials/Glock19_Main", "Materials/Glock19_Ammo").
    static inline std::shared_ptr<vk::Material> glockMainMaterial, glockAmmoMaterial;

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

    // ---- slide, hammer and magazine (WeaponViewSlide/Hammer/Magazine.cpp) ----
    // Travel of the slide from forward to fully back, in the slide's parent frame.
    vk::Vec3 GetSlideRackOffset() const;
    // How far back the slide is, 0 (forward) to 1 (fully back).
    float GetSlidePull() const;
    // Drops the hammer; with recock it comes back after the re-cock delay (a shot), else it stays down.
    void DropHammer(bool recock);
    void SetHammerCocked(bool immediate);
    void SyncHammerStateImmediate();
    void SyncHammerFromState();
    void ApplyHammerOverride();
    // Creates or refreshes the magazine shown in the gun; called before every magazine operation.
    void EnsureMagazineVisual();
    vk::Vec3 ComputeMagazineSeatOffset(vk::SceneObject* anchor) const;
    void UpdateMagazineBulletVisibility();
    void HideLooseAmmoInGun();
    void UpdateMagazineDrag(bool rotated);
    void EnsureStagedMagazine();
    void SyncMagazineState();
    void CacheMagazineDefaults();
    void ResetMagazineInteraction(bool clearVisual);
    vk::SceneObject* GetMagazineAnchor() const;
    vk::Vec3 ResolveMagazineInsertAxisWorld(vk::SceneObject* axisSource, vk::SceneObject* anchor) const;
    vk::Vec3 GetMagazineInsertAxisLocal(vk::SceneObject* space = nullptr) const;
    vk::Vec3 GetOperationMagazineOffset() const;
    vk::Vec3 GetMagazineBase() const;
    float GetMagazinePull() const;
    bool WantsFullMagazine() const;
    bool IsIntegratedMagazineVisual() const;
    // Raised with each dropped magazine copy (tests, diagnostics).
    vk::Event<vk::SceneObject*> MagazineDropped;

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
    void ApplyCalibrationIfActive();
    void UpdateRearSightPivotLocal();
    // The rear sight's world position: the model's rear notch locator, else the barrel node's offset
    // along its axes by rearSightPivotOffset.
    vk::Vec3 GetRearSightPoint() const;
    // (back, front) focus distances of the sights, metres.
    vk::Vec2 GetSightFocusDistances() const;

    // ---- sight calibration (WeaponViewCalibration.cpp) ----
    // Round start: the weapon's stored calibration becomes the session's, with its shot-direction
    // correction; without one (or with a record of an earlier version's defaults) the defaults, with the
    // correction that zeroes the sights at targetCenter (not stored). The sights realign on the next frame.
    void LoadCalibrationFromPrefs(vk::Vec3 targetCenter);
    // The session is over: no calibration is in force (and no shot-direction correction) until the next
    // round start loads one.
    static void ForgetSessionCalibration();
    // The calibration round's adjustment mode: a steady picture and sights moved by the pads.
    void SetDebugSightAdjustments(bool enabled);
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
    // calibrationWeaponId, or "default" when blank.
    std::string GetCalibrationScopeId() const;
    // The world size (right, up) of a pixel offset on screen at this distance in front of the camera.
    static vk::Vec2 PixelsToWorld(const vk::Camera* camera, float distance, vk::Vec2 pixels);

    // ---- queries ----
    vk::SceneObject* MagazineReleaseAnchor() const { return magazineReleaseAnchor.Get(); }
    vk::SceneObject* SlideReleaseAnchor() const { return slideReleaseAnchor.Get(); }
    bool IsTipControlTouchHeld() const { return tipControlTouchHeld; }
    bool IsGlock19Active() const;
    float GetMuzzleVelocity();
    vk::Vec3 GetTipAdjustEuler() const { return {tipAdjustAngles.x, tipAdjustAngles.y, 0}; }
    // The mount's pose scale from the safe area's height (1 without a screen).
    float GetPoseScale() const;
    // Locators, found again on each call; the effects call it before every use.
    void ResolveWeaponLocators();
    void ResetTipAdjustState(bool clearSway);
    // Where random numbers come from; the shared generator unless a test gives its own.
    void SetRandomSource(vk::Random* random) { random_ = random; }
    // Raised with each spawned flash and ejected object (tests, diagnostics).
    vk::Event<vk::SceneObject*> MuzzleFlashSpawned;
    vk::Event<vk::SceneObject*, bool> ObjectEjected; // object, fired casing (else live round)

    // ---- helpers shared with the slide, magazine and sight code ----
    // Best-scoring node whose lower-cased name contains the keyword (see the .cpp for the score).
    static vk::SceneObject* FindLocator(vk::SceneObject* root, std::string_view keyword);
    static vk::SceneObject* FindSlideTransform(vk::SceneObject* root);
    // Nodes from this one up to the top of the scene, itself included (0 for none).
    static int GetTransformDepth(const vk::SceneObject* node);
    static void SetRenderersEnabled(vk::SceneObject* root, bool enabled);
    static void SetLayerRecursively(vk::SceneObject* object, int layer);
    static bool IsAmmoName(std::string_view name);
    static float NormalizeAngle(float degrees);
    static float ApplyDeadZone(float value, float deadZone);
    // Resource path of a sound as written in data: backslashes, a "Resources/" folder, an extension.
    static std::string NormalizeAudioPath(std::string_view path);
    static vk::AudioClipPtr LoadWeaponAudioClip(const WeaponDefinition* definition, std::string_view rawPath);
    // Puts the Glock 19 materials on every drawn part under the object (only for the Glock 19).
    void ApplyWeaponMaterials(vk::SceneObject* object);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void SettleEjections();
    std::vector<vk::Ref<vk::Rigidbody>> movingEjections_; // oldest first
    void AttachHandlers();
    void DetachHandlers();
    float Uniform(float lo, float hi);
    vk::Vec3 UniformSpread(vk::Vec3 spread);
    // Per-frame steps.
    void UpdateDistanceScale(float dt);
    void UpdateTipAdjustState(float dt, bool rotated);
    void UpdatePassiveTipSway(const vk::Quat& orientation, float dt);
    void DecayTipSway(float dt, bool clearRestTarget);
    void ClampTipSway();
    void UpdateMountPose(float dt, bool rotated);
    // Takes the swing the mount carries off it (start of the frame) so that everything else works on
    // the held pose; ApplyMountSwing lays this frame's swing on again (end of the frame).
    void RemoveMountSwing();
    void ApplyMountSwing();
    bool IsTouchHeld() const;
    // Shot steps.
    void ResetRecoilPose();
    // Pitch and yaw rates (degrees per second) a shot gives the muzzle; zero without a usable load.
    vk::Vec2 ComputeRecoilRates();
    void ApplyPhysicalTipRecoil(vk::Vec2 rates);
    void SpawnMuzzleFlash();
    void AddMuzzleFlashLight(vk::SceneObject& flash);
    void EjectObject(const ModelTemplate& model, float ejectForce, float torque, bool casing);
    void EnsureEffectTemplates();
    void CaptureMountDefaults();
    void StartPositionKick(vk::Vec3 offset, float duration);
    void StartRotationKick(vk::Vec3 eulerOffset, float duration);
    vk::Routine PositionKick(vk::Ref<vk::SceneObject> node, vk::Vec3 start, vk::Vec3 offset, float duration,
                             vk::Vec3 end, vk::RoutineId* handle);
    vk::Routine RotationKick(vk::Ref<vk::SceneObject> node, vk::Quat start, vk::Vec3 eulerOffset, float duration,
                             vk::RoutineId* handle);
    void ApplyDebugSightAdjustments();
    // The calibration correction measured with the camera turned onto the target (the pose the
    // sights are calibrated in), whatever the camera looks at now; the pose is restored after.
    vk::Quat ComputeCorrectionOnSightLine(vk::Vec3 targetCenter);
    void RestartDebugSightBase(vk::Vec2 offset, vk::Vec3 rotation);

    // Slide, hammer and magazine steps.
    void UpdateSlideFollow(bool rotated);
    void StartSlideBlowback();
    void StartSlideRun(vk::Vec3 start, vk::Vec3 end, float duration);
    vk::Routine SlideRun(vk::Ref<vk::SceneObject> node, vk::Vec3 start, vk::Vec3 end, float duration);
    void ResolveHammerPoses();
    vk::Routine HammerDrop(bool recock);
    vk::Routine HammerCock();
    vk::Routine AnimateHammer(vk::Quat start, vk::Quat end, float duration);
    void PutHammer(vk::Quat rotation);
    void ResolveMagazineParts(vk::SceneObject* axis);
    void EnsureTouchCollider(vk::SceneObject* object);
    void RefreshInsertedMagazine();
    void RebuildBulletCache();
    void FindGlockRounds();
    void StripCartridgePhysics(vk::SceneObject* root);
    void DropMagazineCopy();
    void StartMagazineStaging();
    vk::Routine MagazineStage();
    vk::Routine MagazineSeat(vk::Vec3 start, vk::Vec3 end);
    void SetMagazineShown(bool shown);
    bool IsMagazineBusy() const;

    vk::Ref<WeaponController> attachedController_;
    vk::EventHandle shotHandle_ = 0, chamberEjectHandle_ = 0;
    vk::EventHandle dryFireHandle_ = 0, rackHandle_ = 0, magazineEjectedHandle_ = 0, reloadedHandle_ = 0;
    bool isGlock19_ = false;
    vk::Random* random_ = nullptr;
    bool casingClipFallbackTried_ = false;
};

} // namespace velkaro
