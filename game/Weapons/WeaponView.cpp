/*
 * Joins the parts of the gun view: it applies a weapon's settings, binds the scene's nodes, and
 * passes the controller's events and the frame on to the helpers for pose, slide, hammer,
 * magazine, sights and effects. The helpers share the rig, which holds the node references, and
 * the settings. Configure and OnEnable bind the parts, align the sights and then capture the
 * mount's rest; LateUpdate runs the helpers in an order that matters. Invalidating the sights is a
 * request: LateUpdate aligns them again when nobody has done so before. Calibration measures the
 * barrel against a target and needs the sights aligned first.
 */
#include "Weapons/WeaponView.h"

#include "Content/IdText.h"
#include "Content/ShotFallback.h"
#include "Content/WeaponDefinition.h"
#include "Input/RangeGestureInput.h"
#include "Input/SensorInputService.h"
#include "Weapons/BallisticsSystem.h"
#include "Weapons/ShotRecoil.h"
#include "Weapons/SightCalibration.h"
#include "Weapons/SightCalibrationPrefs.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponMaterials.h"
#include "Weapons/WeaponModelSearch.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponViewSettingsFile.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cctype>

namespace velkaro {
namespace {

// The pull the sights are corrected for: the scene's physics world's, else the Earth's.
vk::Vec3 Gravity(const vk::Scene& scene)
{
    const vk::PhysicsWorld* world = scene.FindSystem<vk::PhysicsWorld>();
    return world ? world->gravity() : vk::Vec3(0, -9.81f, 0);
}

std::string LowerTrimmed(std::string_view text)
{
    std::string s = TrimText(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can have for non-ASCII text.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

} // namespace

// WeaponPose and WeaponSlide keep references to the rig and the settings, so what
// ApplyWeaponDefinition writes there later reaches them without another call.
WeaponView::WeaponView()
    : settings(WeaponViewSettingsFile::Load()), rig(*this), MagazineDropped(magazine_.Dropped), kick_(rig),
      sights_(rig, settings.sights), pose_(rig, settings, sights_), tip_(rig, settings.tip), adjustment_(settings, sights_),
      slide_(rig, settings.slide), hammer_(rig, settings.hammer), effects_(rig, settings.effects),
      magazine_(rig, settings.magazine, effects_)
{
}

// ---- round start ----

void WeaponView::ApplyWeaponDefinition(const WeaponDefinition* definition)
{
    // Without a definition the previous weapon's values stay. The same holds for each optional
    // profile below: an absent one leaves its group of settings untouched.
    if (!definition)
        return;
    WeaponViewSettings::Pose& pose = settings.pose;
    WeaponViewSettings::Magazine& magazine = settings.magazine;
    // The Glock's adjustments below are made from the values the view had before any weapon, so that
    // they do not add up from round to round.
    if (!perWeaponDefaults_)
        perWeaponDefaults_ = PerWeaponDefaults{pose.rotateMountOffsetRight,   pose.rotateMountOffsetLeft,
                                               magazine.operationMagazineOffset, magazine.magazineStageFraction,
                                               magazine.magazineSeatInset,       magazine.lockMagazineDropRotation};
    const PerWeaponDefaults& defaults = *perWeaponDefaults_;
    calibrationWeaponId_ = IsBlankText(definition->weaponId) ? "default" : TrimText(definition->weaponId);
    // Everything the Glock branch changes is put back first. With a default z of 0.10 the Glock
    // gets 0.115 in each round, and a different weapon after it gets 0.10 again.
    pose.rotateMountOffsetRight = defaults.rotateMountOffsetRight;
    pose.rotateMountOffsetLeft = defaults.rotateMountOffsetLeft;
    magazine.magazineStageFraction = defaults.magazineStageFraction;
    magazine.operationMagazineOffset = defaults.operationMagazineOffset;
    magazine.magazineSeatInset = defaults.magazineSeatInset;
    magazine.lockMagazineDropRotation = defaults.lockMagazineDropRotation;
    // Compared trimmed and in lower case, so " Glock19" matches too. The calibration id itself
    // keeps its case.
    rig.isGlock19 = LowerTrimmed(calibrationWeaponId_) == "glock19";
    if (rig.isGlock19) {
        // The Glock's slide is longer; swung side-on it needs to sit a little farther out.
        pose.rotateMountOffsetRight.z += 0.015f;
        pose.rotateMountOffsetLeft.z += 0.015f;
        // Its polymer magazine tumbles when dropped and sits deeper in the grip.
        magazine.lockMagazineDropRotation = false;
        magazine.operationMagazineOffset = defaults.operationMagazineOffset + vk::Vec3(0, -0.012f, 0);
        magazine.magazineSeatInset = 0.012f;
    }
    effects_.allowDefaultMagazineModelFallback = !rig.isGlock19;

    if (const WeaponEffectsProfile* fx = definition->effects.get()) {
        // Cleared before loading, so that a blank path leaves an empty template instead of the
        // last weapon's model.
        effects_.muzzleFlashModel = effects_.casingModel = effects_.liveRoundModel = effects_.magazineModel =
            effects_.magazineFullModel = {};
        MagazineCartridges& cartridges = magazine_.cartridges;
        cartridges.forceFullMagazineVisual = fx->forceFullMagazineVisual;
        cartridges.showAllRoundsInFullMagazine = fx->showAllRoundsInFullMagazine;
        cartridges.hideLooseAmmoInGun = fx->hideLooseAmmoInGun;
        const auto load = [](const std::string& path) {
            const std::string trimmed = TrimText(path);
            return trimmed.empty() ? ModelTemplate{} : WeaponModelSource::Load(trimmed);
        };
        effects_.muzzleFlashModel = load(fx->muzzleFlashPrefabResourcePath);
        effects_.casingModel = load(fx->casingPrefabResourcePath);
        effects_.liveRoundModel = load(fx->liveRoundPrefabResourcePath);
        effects_.magazineModel = load(fx->magazinePrefabResourcePath);
        effects_.magazineFullModel = load(fx->magazineFullPrefabResourcePath);
    }
    // The clip is replaced only when the new one loads; otherwise the one already set stays.
    if (const WeaponAudioProfile* audio = definition->audio.get(); audio && !IsBlankText(audio->casingImpactClipResourcePath))
        if (vk::AudioClipPtr clip = LoadWeaponAudioClip(definition, audio->casingImpactClipResourcePath))
            effects_.casingImpactClip = clip;
    if (const WeaponHotspotProfile* hotspots = definition->hotspots.get()) {
        WeaponViewSettings::Hotspots& anchors = settings.hotspots;
        anchors.slideReleaseAnchorOffset = hotspots->slideReleaseAnchorOffset;
        anchors.magazineReleaseAnchorOffset = hotspots->magazineReleaseAnchorOffset;
        if (rig.isGlock19) {
            // Adding here does not build up over the rounds, since both anchors were assigned from
            // the profile just above.
            anchors.slideReleaseAnchorOffset += vk::Vec3(0, -0.003f, -0.007f);
            anchors.magazineReleaseAnchorOffset += vk::Vec3(0, -0.016f, 0);
        }
    }
    if (const WeaponRecoilProfile* r = definition->recoil.get()) {
        WeaponViewSettings::ShotRecoil& s = settings.shotRecoil;
        s.recoilBulletMassGrains = std::max(r->bulletMassGrains, 0.0f);
        s.recoilPowderMassGrains = std::max(r->powderMassGrains, 0.0f);
        s.recoilGasVelocityFactor = std::max(r->gasVelocityFactor, 0.0f);
        // The mass and the two inertias are kept above zero, while the other quantities may be
        // zero: a profile mass of 0 becomes 0.1.
        s.recoilPistolMassKg = std::max(r->pistolMassKg, 0.1f);
        s.recoilBoreAxisHeightMeters = std::max(r->boreAxisHeightMeters, 0.0f);
        s.recoilPitchInertiaKgM2 = std::max(r->pitchInertiaKgM2, 0.001f);
        s.recoilYawInertiaKgM2 = std::max(r->yawInertiaKgM2, 0.001f);
        s.recoilTipVelocityScale = std::max(r->tipVelocityScale, 0.0f);
        s.recoilRightHandYawBias = std::max(r->rightHandYawBias, 0.0f);
        s.recoilRightHandYawJitter = std::max(r->rightHandYawJitter, 0.0f);
    }
    // A new weapon may fire a different bullet.
    cachedMuzzleVelocity_ = -1;
}

void WeaponView::SetRuntimeModelParts(vk::Transform* runtimeSlideTransform, ModelTemplate runtimeMagazineModel,
                                      ModelTemplate runtimeMagazineFullModel, bool disableDefaultMagazineFallback)
{
    // A null clears the bound slide, and Configure then searches the gun for one. Call this before
    // Configure, which keeps a slide that is already bound and captures its rest.
    rig.slideTransform = runtimeSlideTransform ? &runtimeSlideTransform->gameObject() : nullptr;
    // Worked out before the moves below, which may leave the parameters empty.
    const bool given = static_cast<bool>(runtimeMagazineModel) || static_cast<bool>(runtimeMagazineFullModel);
    // With the fallback disabled even an empty model is taken over, so no model from an earlier
    // weapon remains.
    if (runtimeMagazineModel || disableDefaultMagazineFallback)
        effects_.magazineModel = std::move(runtimeMagazineModel);
    if (runtimeMagazineFullModel || disableDefaultMagazineFallback)
        effects_.magazineFullModel = std::move(runtimeMagazineFullModel);
    // With no model given and the fallback not disabled, the choice made by ApplyWeaponDefinition
    // stands. A given model otherwise turns the fallback on again, for the Glock as well.
    if (disableDefaultMagazineFallback || given)
        effects_.allowDefaultMagazineModelFallback = !disableDefaultMagazineFallback;
}

void WeaponView::Configure(WeaponController* controller, WeaponState* state, vk::Transform* gunTransform,
                           vk::Transform* mountTransform, RangeGestureInput* gesture, SensorInputService* sensor)
{
    handledRoundCompleteShot_ = false;
    // The handlers come off whichever controller they were added to and go back on at the end, if
    // the view is active; if not, OnEnable adds them. A null argument below keeps the reference
    // already held.
    DetachHandlers();
    if (controller)
        rig.weapon = controller;
    if (state)
        rig.weaponState = state;
    if (gesture)
        rig.gestureInput = gesture;
    if (sensor)
        rig.sensorInput = sensor;
    // Has to run before gunRoot is replaced below: it compares the old gun with the new one to
    // tell the magazine whether the gun changed.
    magazine_.ResetInteraction(gunTransform && rig.gunRoot.Get() != &gunTransform->gameObject());

    if (gunTransform) {
        vk::SceneObject* gun = &gunTransform->gameObject();
        // Locators found in the old model are dropped only for a different gun; the rest of this
        // block is redone even for the same one.
        if (rig.gunRoot.Get() != gun)
            rig.locators.ForgetModelLocators();
        rig.gunRoot = gun;
        sights_.Invalidate();
        kick_.CaptureRest();
        pose_.CaptureGunScale();
        rig.locators.ForgetAnchors();
        hammer_.Forget();
        magazine_.ForgetModelParts();
        magazine_.RebuildCartridgeCache();
        if (!rig.slideTransform)
            rig.slideTransform = FindSlideTransform(gun);
        // After the search above, so that the rest is taken from the slide now bound. It assumes
        // that the slide is forward at this moment.
        slide_.CaptureRest();
        ResolveWeaponLocators();
        // The pivot comes after the locators, which have just been looked up in the new gun.
        sights_.UpdatePivotLocal();
        sights_.MeasureSightRadius(gun);
        hammer_.SyncImmediate();
        magazine_.Sync();
        magazine_.CacheSeat();
        WeaponMaterials::Apply(gun, rig.isGlock19);
    }
    // The swing belongs to the mount it was laid on: taken off before the sights are aligned anew.
    pose_.RemoveSwing();
    if (mountTransform) {
        rig.gunMount = &mountTransform->gameObject();
        sights_.Invalidate();
    }
    // The order matters: the calibration is applied, the sights are aligned with it, and only then
    // is the mount's pose captured as its rest. Captured earlier, the rest would be the unaligned
    // pose.
    adjustment_.ApplySessionCalibration();
    AlignIronSights();
    CaptureMountDefaults();
    ResetTipAdjustState(true);
    pose_.Swing().Reset();
    if (IsActiveAndEnabled())
        AttachHandlers();
}

void WeaponView::OnEnable()
{
    handledRoundCompleteShot_ = false;
    magazine_.cartridges.ResetDisplay();
    magazine_.ResetInteraction(false);
    // Takes the rests again from the poses the parts have now. A view enabled before Configure has
    // no gun yet and skips this.
    if (rig.gunRoot) {
        kick_.CaptureRest();
        sights_.Invalidate();
        pose_.RedrawJitter();
        if (!rig.slideTransform)
            rig.slideTransform = FindSlideTransform(rig.gunRoot.Get());
        slide_.CaptureRest();
        pose_.CaptureGunScale();
    }
    // Looks in the scene only for what Configure has not supplied.
    if (!rig.gestureInput)
        rig.gestureInput = scene().FindObjectOfType<RangeGestureInput>();
    if (!rig.sensorInput)
        rig.sensorInput = scene().FindObjectOfType<SensorInputService>();
    if (rig.gunMount) {
        sights_.Invalidate();
        pose_.RedrawJitter();
    }
    AttachHandlers();
    ResolveWeaponLocators();
    sights_.UpdatePivotLocal();
    hammer_.SyncImmediate();
    pose_.Swing().Reset();
    adjustment_.ApplySessionCalibration();
    AlignIronSights();
    CaptureMountDefaults();
    ResetTipAdjustState(true);
    magazine_.Sync();
    magazine_.CacheSeat();
}

void WeaponView::OnDisable() { DetachHandlers(); }

void WeaponView::AttachHandlers()
{
    // Makes a repeated call harmless: Configure and OnEnable both end up here, and handlers added
    // twice would show each shot twice.
    DetachHandlers();
    WeaponController* controller = rig.weapon.Get();
    if (!controller)
        return;
    // Remembered apart from rig.weapon, which Configure may point at another controller;
    // DetachHandlers needs the one that holds these handles.
    attachedController_ = controller;
    shotHandle_ = controller->ShotFired.Add([this](vk::Vec3 origin, vk::Vec3 direction) { HandleShot(origin, direction); });
    chamberEjectHandle_ = controller->ChamberRoundEjected.Add([this] { HandleChamberRoundEjected(); });
    dryFireHandle_ = controller->DryFire.Add([this] { HandleDryFire(); });
    recockHandle_ = controller->HammerRecocked.Add([this] { hammer_.SetCocked(false); });
    rackHandle_ = controller->SlideRacked.Add([this] { HandleRack(); });
    magazineEjectedHandle_ = controller->MagazineEjected.Add([this] { HandleMagazineEjected(); });
    reloadedHandle_ = controller->Reloaded.Add([this] { HandleReloaded(); });
}

void WeaponView::DetachHandlers()
{
    if (WeaponController* controller = attachedController_.Get()) {
        controller->ShotFired.Remove(shotHandle_);
        controller->ChamberRoundEjected.Remove(chamberEjectHandle_);
        controller->DryFire.Remove(dryFireHandle_);
        controller->HammerRecocked.Remove(recockHandle_);
        controller->SlideRacked.Remove(rackHandle_);
        controller->MagazineEjected.Remove(magazineEjectedHandle_);
        controller->Reloaded.Remove(reloadedHandle_);
    }
    attachedController_.Reset();
    // Zero marks a handle as unused, also when the controller itself no longer exists.
    shotHandle_ = chamberEjectHandle_ = 0;
    dryFireHandle_ = recockHandle_ = rackHandle_ = magazineEjectedHandle_ = reloadedHandle_ = 0;
}

// ---- the frame ----

void WeaponView::LateUpdate()
{
    const float dt = time().deltaTime;
    pose_.RemoveSwing();
    // Rebuilds the shown magazine when its full or not-full look no longer fits what it should
    // show. Limited to a seated, visible magazine that is not part of the gun model.
    if (WeaponState* seated = rig.weaponState.Get(); seated && seated->HasMagazine() && magazine_.Inserted() &&
                                                     magazine_.Inserted()->activeSelf() && !magazine_.IsIntegrated() &&
                                                     magazine_.InsertedFull() != magazine_.WantsFull())
        magazine_.EnsureVisual();
    // Tries again in each frame until the alignment succeeds. This also picks up code that only
    // invalidates, such as LoadCalibrationFromPrefs.
    if (!sights_.IsAligned() && AlignIronSights())
        CaptureMountDefaults();
    pose_.UpdateDistanceScale(dt, adjustment_.IsActive());

    bool rotated = false;
    WeaponState* state = rig.weaponState.Get();
    // A dry-fire gun is always empty: it needs the hands only without a magazine or to re-cock a
    // dropped hammer that will not re-cock by itself.
    const WeaponController* controller = rig.weapon.Get();
    // With live magazines, an empty chamber over 5 rounds needs a rack, and a chambered round
    // without a magazine still needs a reload; both turn the gun side-on. A training gun with a
    // magazine and a cocked hammer stays in the aim, although IsEmpty is true for it.
    const bool needsManipulation =
        state && (state->trainingMagazine
                      ? !state->HasMagazine() || (!state->IsHammerCocked() && !(controller && controller->IsRecockPending()))
                      : state->NeedsRack() || state->IsEmpty() || !state->HasMagazine() || state->IsSlideLocked());
    // A drag in progress also holds the gun side-on, so that it does not swing back into the aim
    // under the finger. With the automatic pose switched off, the recogniser's own state decides.
    if (settings.pose.allowAutoOperationPose && (needsManipulation || slide_.IsManual())) {
        rotated = true;
        // Tells the recogniser as well, so that it reads touches for the side the gun is shown on.
        if (RangeGestureInput* gestures = rig.gestureInput.Get())
            gestures->SetGunRotated(true, true);
    } else if (RangeGestureInput* gestures = rig.gestureInput.Get())
        rotated = gestures->IsGunRotated();
    // A recentre counts only in the aiming pose; side-on there is no sight picture to restore.
    if (const RangeGestureInput* gestures = rig.gestureInput.Get(); gestures && gestures->RecenterTriggered() && !rotated)
        ResetSightPicture();

    pose_.StepSwing(dt, rotated);
    // Before FollowPose, which takes this frame's tip angles. The slide and magazine are also
    // moved before the pose is final, as they sit in the gun's own frame.
    tip_.Update(dt, rotated);
    slide_.Follow(rotated);
    magazine_.UpdateDrag(rotated);
    magazine_.EnsureStaged();
    pose_.FollowPose(dt, rotated, tip_.TipAdjustAngles());
    pose_.ApplySwing();
    // The state's hammer position comes first and the override last, so that the override wins for
    // this frame.
    hammer_.SyncFromState();
    hammer_.ApplyOverride();
}

// ---- the weapon's events ----

void WeaponView::HandleShot(vk::Vec3, vk::Vec3)
{
    if (rig.weaponState && rig.weaponState->IsRoundComplete()) {
        // The shot that ended the round is shown; anything after it is not.
        if (handledRoundCompleteShot_)
            return;
        handledRoundCompleteShot_ = true;
    } else {
        // A shot in an unfinished round arms the check again, so the next round's last shot is
        // shown even if Configure was not called in between.
        handledRoundCompleteShot_ = false;
    }
    // Ends the drag, if there was one. Left set, the mark would keep LateUpdate turning the gun
    // side-on and make Follow treat the shot as the finger letting go.
    slide_.EndManual();
    hammer_.Drop(true);

    const WeaponViewSettings::Kick& k = settings.kick;
    // Locked sights clear any kick still running and add none. During sight adjustment no kick is
    // added either, but nothing is reset.
    if (k.lockIronSightsOnFire) {
        kick_.Reset();
        pose_.ResetRecoil();
    } else if (!adjustment_.IsActive()) {
        // The gun's own kicks are drawn for the reference load and grow and shrink with the shot's.
        const WeaponViewSettings::ShotRecoil& r = settings.shotRecoil;
        // With the physical recoil off the rates are zero; the gun's own kicks still run, at the
        // strength KickStrength gives for zero rates, and the swing is not started.
        const vk::Vec2 rates = r.usePhysicalTipRecoil ? ShotRecoil::ComputeRates(r, GetMuzzleVelocity()) : vk::Vec2(0);
        const float strength = ShotRecoil::KickStrength(r, rates);
        kick_.StartPositionKick(k.recoilOffset * strength, k.recoilDuration);
        // The random spread is added before scaling, so it shrinks with the load too: a turn of -4
        // with a spread of +1 at strength 0.5 gives -1.5.
        kick_.StartRotationKick((k.recoilRotation + rig.UniformSpread(k.recoilRotationVariance)) * strength,
                                k.recoilRotationDuration);
        pose_.KickMount((k.recoilMountRotation + rig.UniformSpread(k.recoilMountVariance)) * k.recoilMountKickMultiplier *
                        strength);
        if (rates != vk::Vec2(0))
            pose_.KickSwing(rates);
    }
    slide_.Blowback();
    // The flash and casing need their locators and templates now, so both are brought up to date
    // before either is spawned.
    ResolveWeaponLocators();
    EnsureEffectTemplates();
    // Listeners hear of a flash only when one was really made; Eject does the same for casings and
    // rounds.
    if (vk::SceneObject* flash = effects_.SpawnMuzzleFlash(rig.locators.barrelLocation.Get()))
        MuzzleFlashSpawned.Invoke(flash);
    const WeaponViewSettings::Effects& fx = settings.effects;
    Eject(effects_.casingModel, fx.casingEjectForce, fx.casingTorque, true);
}

void WeaponView::HandleChamberRoundEjected()
{
    const WeaponViewSettings::Effects& fx = settings.effects;
    Eject(effects_.liveRoundModel, fx.liveRoundEjectForce, fx.liveRoundTorque, false);
}

void WeaponView::HandleDryFire() { hammer_.Drop(false); }

void WeaponView::HandleRack()
{
    const WeaponSlide::RackResult result = slide_.Rack();
    if (result == WeaponSlide::RackResult::Released)
        return;
    if (result == WeaponSlide::RackResult::NoSlide)
        kick_.StartPositionKick(settings.slide.rackOffset, settings.slide.rackDuration);
    // Reached with or without a slide node: a rack cocks the hammer even when the whole gun was
    // kicked instead.
    hammer_.SetCocked(true);
}

void WeaponView::HandleMagazineEjected() { magazine_.OnEjected(); }

void WeaponView::HandleReloaded() { magazine_.OnReloaded(); }

void WeaponView::Eject(const ModelTemplate& model, float ejectForce, float torque, bool casing)
{
    ResolveWeaponLocators();
    EnsureEffectTemplates();
    const WeaponLocators& l = rig.locators;
    // Falls back from the ejection port to the barrel and then to the gun root, so a model without
    // named locators still ejects from somewhere on the gun.
    vk::SceneObject* port = l.ejectionLocation ? l.ejectionLocation.Get()
                            : l.barrelLocation ? l.barrelLocation.Get()
                                               : rig.gunRoot.Get();
    if (vk::SceneObject* object = effects_.Eject(port, model, ejectForce, torque, casing))
        ObjectEjected.Invoke(object, casing);
}

void WeaponView::EnsureEffectTemplates() { effects_.EnsureTemplates(magazine_.cartridges.forceFullMagazineVisual); }

float WeaponView::GetMuzzleVelocity()
{
    // Only a positive value counts as known. ApplyWeaponDefinition writes -1 here, which forces a
    // new look-up for the next weapon.
    if (cachedMuzzleVelocity_ > 0)
        return cachedMuzzleVelocity_;
    if (!rig.ballisticsSystem)
        rig.ballisticsSystem = scene().FindObjectOfType<BallisticsSystem>(true);
    // A ballistics system that reports nothing usable yet (0) is asked again next time.
    cachedMuzzleVelocity_ =
        rig.ballisticsSystem ? std::max(rig.ballisticsSystem->GetMuzzleVelocity(), 0.0f) : ShotFallback::MuzzleVelocity;
    return cachedMuzzleVelocity_;
}

// ---- locators ----

void WeaponView::ResolveWeaponLocators()
{
    vk::SceneObject* gun = rig.gunRoot.Get();
    if (!gun)
        return;
    WeaponLocators& l = rig.locators;
    // Comes first because the magazine's parts are resolved with the insert axis found here.
    l.FindModelLocators(gun);
    magazine_.ResolveParts(l.magazineInsertAxis.Get());
    RangeGestureInput* gestures = rig.gestureInput.Get();
    l.EnsureHotspotAnchors(gun, settings.hotspots, gestures);
    if (vk::SceneObject* slide = rig.slideTransform.Get()) {
        // Repeated on each call, so that a slide bound since the last one reaches the recogniser.
        // The slide also takes the gun's layer and gets a collider, which lets touches find it.
        if (gestures)
            gestures->SetSlideRoot(&slide->transform());
        SetLayerRecursively(slide, gun->layer());
        model_search::EnsureTouchCollider(slide);
    }
    hammer_.Find(gun);
    l.FindMountFallbacks(rig.gunMount.Get());
    magazine_.HideLooseAmmo();
}

vk::SceneObject* WeaponView::FindLocator(vk::SceneObject* root, std::string_view keyword)
{
    return model_search::FindLocator(root, keyword);
}

vk::SceneObject* WeaponView::FindSlideTransform(vk::SceneObject* root) { return model_search::FindSlideTransform(root); }

int WeaponView::GetTransformDepth(const vk::SceneObject* node) { return model_search::GetTransformDepth(node); }

void WeaponView::SetRenderersEnabled(vk::SceneObject* root, bool enabled)
{
    model_search::SetRenderersEnabled(root, enabled);
}

void WeaponView::SetLayerRecursively(vk::SceneObject* object, int layer)
{
    if (object)
        object->SetLayerRecursively(layer);
}

bool WeaponView::IsAmmoName(std::string_view name) { return model_search::IsAmmoName(name); }

// ---- iron sights ----

bool WeaponView::AlignIronSights()
{
    // Refuses before touching the mount. LateUpdate, RealignIronSights and
    // ApplyDebugSightAdjustments capture the rest only on true, so a failed attempt leaves the old
    // rest in place.
    if (!sights_.CanAlign())
        return false;
    // The sights line up in the held pose, whenever this is called: a recoil swing is not part of it.
    pose_.RemoveSwing();
    ResolveWeaponLocators();
    return sights_.Align();
}

void WeaponView::RealignIronSights()
{
    // The random turn is drawn again as well, so two realignments need not leave the gun at
    // exactly the same angle.
    sights_.Invalidate();
    pose_.RedrawJitter();
    if (AlignIronSights())
        CaptureMountDefaults();
}

void WeaponView::ResetSightPicture()
{
    // The aim has just been recentered: whatever the wrist, the sway and the kick left on the gun goes,
    // and the sights line up on the new line of sight at once instead of drifting back to it.
    ResetTipAdjustState(true);
    pose_.ResetRecoil();
    RealignIronSights();
}

// ---- sight calibration ----

std::string WeaponView::GetCalibrationScopeId() const
{
    // Loading and saving both use this id, so a calibration committed for one weapon is not
    // applied to another. Before any definition it is "default".
    return IsBlankText(calibrationWeaponId_) ? "default" : calibrationWeaponId_;
}

float WeaponView::EstimateDropCompensation(vk::Vec3 origin, vk::Vec3 targetCenter)
{
    return SightAdjustment::EstimateDropCompensation(origin, targetCenter, Gravity(scene()),
                                                     [this] { return GetMuzzleVelocity(); });
}

vk::Quat WeaponView::ComputeCalibrationCorrection(vk::Vec3 targetCenter)
{
    ResolveWeaponLocators();
    // Measures from where the barrel points right now, so the result is only as good as the
    // current alignment. Without a barrel locator the gun root stands in, and without a gun there
    // is no correction.
    const vk::SceneObject* origin = rig.locators.barrelLocation ? rig.locators.barrelLocation.Get() : rig.gunRoot.Get();
    if (!origin)
        return vk::math::Identity();
    return SightAdjustment::CorrectionToward(origin->transform(), targetCenter, Gravity(scene()),
                                             [this] { return GetMuzzleVelocity(); });
}

void WeaponView::LoadCalibrationFromPrefs(vk::Vec3 targetCenter)
{
    if (!SightAdjustment::LoadStored(GetCalibrationScopeId())) {
        // The correction belongs to sights lined up on the target: measured in the pose of the round's
        // start it would also hold whatever the phone happened to point at then. It is worked out for
        // each round's own distance and never stored: stored, the first round's geometry (a plinking
        // course's, say) would zero every later round.
        adjustment_.ApplySessionCalibration();
        // The session's sight offsets were applied just above, so the measurement is made with the
        // sights the player will see.
        SightCalibration::SetCorrection(ComputeCorrectionOnSightLine(targetCenter));
    }
    adjustment_.ApplySessionCalibration();
    // The mount is not moved here; LateUpdate aligns it with the new calibration.
    sights_.Invalidate();
}

vk::Quat WeaponView::ComputeCorrectionOnSightLine(vk::Vec3 targetCenter)
{
    const vk::Camera* camera = vk::Camera::main(scene());
    vk::SceneObject* mountObject = rig.gunMount.Get();
    ResolveWeaponLocators();
    // Lacking a camera, mount, barrel or sight alignment, there is no sight line to set up, and
    // the correction is measured in the present pose.
    if (!camera || !mountObject || !rig.locators.barrelLocation || !settings.sights.alignIronSights)
        return ComputeCalibrationCorrection(targetCenter);
    const vk::Vec3 eye = camera->transform().position();
    const vk::Vec3 toTarget = targetCenter - eye;
    // 1e-4 is a squared length, so this means an eye within 0.01 of the target, too near for a
    // dependable direction.
    if (glm::dot(toTarget, toTarget) <= 1e-4f)
        return ComputeCalibrationCorrection(targetCenter);
    // Aim the camera at the target, align the sights there, measure, and put everything back.
    vk::Transform& cameraTransform = camera->transform();
    vk::Transform& mount = mountObject->transform();
    const vk::Quat cameraRotation = cameraTransform.rotation();
    // Kept as local values, which stay right whatever rotation the parent has when they are
    // written back.
    const vk::Vec3 mountPosition = mount.localPosition();
    const vk::Quat mountRotation = mount.localRotation();
    const bool aligned = sights_.IsAligned();
    cameraTransform.SetRotation(vk::math::LookRotation(glm::normalize(toTarget), vk::math::Up));
    // Marks the existing alignment as out of date, since it was made for the camera's old
    // direction.
    sights_.Invalidate();
    AlignIronSights();
    const vk::Quat correction = ComputeCalibrationCorrection(targetCenter);
    cameraTransform.SetRotation(cameraRotation);
    mount.SetLocalPosition(mountPosition);
    mount.SetLocalRotation(mountRotation);
    // Gives back the earlier flag, not simply true: an alignment that was still due remains due.
    // The pivot is then worked out again, as the temporary alignment may have changed it.
    sights_.RestoreAligned(aligned);
    sights_.UpdatePivotLocal();
    return correction;
}

void WeaponView::SetDebugSightAdjustments(bool enabled)
{
    if (enabled) {
        if (!adjustment_.Enter())
            return;
        // A random turn of the hand would move the sights away from the pixels being adjusted, so
        // it is held at zero until the next RedrawJitter.
        pose_.HoldJitter({0, 0, 0});
        ResetTipAdjustState(true);
        ApplyDebugSightAdjustments();
        return;
    }
    if (!adjustment_.Leave())
        return;
    // The next LateUpdate lines the sights up again without the adjustment mode.
    sights_.Invalidate();
    ResetTipAdjustState(true);
}

void WeaponView::ApplyDebugSightAdjustments()
{
    if (!adjustment_.IsActive())
        return;
    const vk::Camera* camera = vk::Camera::main(scene());
    // Pixel positions mean nothing without a camera. The sights are left marked as unaligned, and
    // LateUpdate tries again.
    if (!camera) {
        sights_.Invalidate();
        return;
    }
    // Turns the pixel positions into sight values first; the alignment after it uses them, and the
    // rest is then captured from the result.
    adjustment_.ComputeSights(*camera);
    sights_.Invalidate();
    if (AlignIronSights())
        CaptureMountDefaults();
}

void WeaponView::NudgeDebugRearSightPixels(vk::Vec2 delta)
{
    if (!adjustment_.IsActive())
        return;
    adjustment_.NudgeRear(delta);
    // Applied at once, so the mount already shows this step when the next nudge arrives.
    ApplyDebugSightAdjustments();
}

void WeaponView::NudgeDebugFrontSightPixels(vk::Vec2 delta)
{
    if (!adjustment_.IsActive())
        return;
    adjustment_.NudgeFront(delta);
    ApplyDebugSightAdjustments();
}

bool WeaponView::TryGetDebugSightReadout(vk::Vec2& rearPixels, vk::Vec2& frontPixels, vk::Vec2& offsetMeters,
                                         vk::Vec3& rotationDegrees) const
{
    if (!adjustment_.IsActive()) {
        // The outputs are zeroed on failure too, so a caller that ignores the result does not show
        // old numbers.
        rearPixels = frontPixels = offsetMeters = {0, 0};
        rotationDegrees = {0, 0, 0};
        return false;
    }
    rearPixels = adjustment_.RearPixels();
    frontPixels = adjustment_.FrontPixels();
    offsetMeters = sights_.offset;
    rotationDegrees = sights_.rotationOffset;
    return true;
}

void WeaponView::CommitCalibrationFromDebug(vk::Vec3 targetCenter)
{
    if (!adjustment_.IsActive())
        return;
    // Measured while the adjusted sights are still in force, and set before Save, which reads it
    // back from SightCalibration. Commit stands in between because Save also reads the session's
    // offset and rotation from SightAdjustment.
    SightCalibration::SetCorrection(ComputeCalibrationCorrection(targetCenter));
    adjustment_.Commit();
    SightCalibrationPrefs::Save(GetCalibrationScopeId(),
                                {SightAdjustment::calibratedIronSightOffset, SightAdjustment::calibratedIronSightRotation,
                                 SightCalibration::Correction()});
}

} // namespace velkaro
