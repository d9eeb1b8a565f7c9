#include "Weapons/WeaponView.h"

#include "Content/ShotFallback.h"

#include "Content/IdText.h"
#include "Input/RangeGestureInput.h"
#include "Input/SensorInputService.h"
#include "Weapons/BallisticsSystem.h"
#include "Weapons/WeaponController.h"
#include "Content/WeaponDefinition.h"
#include "Weapons/WeaponState.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace velkaro {
namespace {

constexpr float GrainsToKg = 0.00006479891f;

std::string LowerTrimmed(std::string_view text)
{
    std::string s = TrimText(text);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

} // namespace

float WeaponView::Uniform(float lo, float hi)
{
    vk::Random& random = random_ ? *random_ : vk::Random::Shared();
    return lo + (hi - lo) * random.Value();
}

vk::Vec3 WeaponView::UniformSpread(vk::Vec3 spread)
{
    // Drawn x, then y, then z: the order is part of a replayable session.
    const float x = Uniform(-spread.x, spread.x);
    const float y = Uniform(-spread.y, spread.y);
    const float z = Uniform(-spread.z, spread.z);
    return {x, y, z};
}

bool WeaponView::IsGlock19Active() const { return isGlock19_; }

void WeaponView::ApplyWeaponDefinition(const WeaponDefinition* definition)
{
    if (!definition)
        return;
    if (!poseDefaultsCaptured) {
        defaultRotateMountOffsetRight = rotateMountOffsetRight;
        defaultRotateMountOffsetLeft = rotateMountOffsetLeft;
        defaultMagazineStageFraction = magazineStageFraction;
        defaultOperationMagazineOffset = operationMagazineOffset;
        defaultMagazineSeatInset = magazineSeatInset;
        defaultLockMagazineDropRotation = lockMagazineDropRotation;
        poseDefaultsCaptured = true;
    }
    calibrationWeaponId = IsBlankText(definition->weaponId) ? "default" : TrimText(definition->weaponId);
    rotateMountOffsetRight = defaultRotateMountOffsetRight;
    rotateMountOffsetLeft = defaultRotateMountOffsetLeft;
    magazineStageFraction = defaultMagazineStageFraction;
    operationMagazineOffset = defaultOperationMagazineOffset;
    magazineSeatInset = defaultMagazineSeatInset;
    lockMagazineDropRotation = defaultLockMagazineDropRotation;
    isGlock19_ = LowerTrimmed(calibrationWeaponId) == "glock19";
    if (isGlock19_) {
        // The Glock's slide is longer; swung side-on it needs to sit a little farther out.
        rotateMountOffsetRight.z += 0.015f;
        rotateMountOffsetLeft.z += 0.015f;
        // Its polymer magazine tumbles when dropped and sits deeper in the grip.
        lockMagazineDropRotation = false;
        operationMagazineOffset = defaultOperationMagazineOffset + vk::Vec3(0, -0.012f, 0);
        magazineSeatInset = 0.012f;
    }
    allowDefaultMagazineModelFallback = !isGlock19_;

    if (const WeaponEffectsProfile* fx = definition->effects.get()) {
        muzzleFlashModel = casingModel = liveRoundModel = magazineModel = magazineFullModel = {};
        forceFullMagazineVisual = fx->forceFullMagazineVisual;
        showAllRoundsInFullMagazine = fx->showAllRoundsInFullMagazine;
        hideLooseAmmoInGun = fx->hideLooseAmmoInGun;
        const auto load = [](const std::string& path) {
            const std::string trimmed = TrimText(path);
            return trimmed.empty() ? ModelTemplate{} : WeaponModelSource::Load(trimmed);
        };
        muzzleFlashModel = load(fx->muzzleFlashPrefabResourcePath);
        casingModel = load(fx->casingPrefabResourcePath);
        liveRoundModel = load(fx->liveRoundPrefabResourcePath);
        magazineModel = load(fx->magazinePrefabResourcePath);
        magazineFullModel = load(fx->magazineFullPrefabResourcePath);
    }
    if (const WeaponAudioProfile* audio = definition->audio.get(); audio && !IsBlankText(audio->casingImpactClipResourcePath))
        if (vk::AudioClipPtr clip = LoadWeaponAudioClip(definition, audio->casingImpactClipResourcePath))
            casingImpactClip = clip;
    if (const WeaponHotspotProfile* hotspots = definition->hotspots.get()) {
        slideReleaseAnchorOffset = hotspots->slideReleaseAnchorOffset;
        magazineReleaseAnchorOffset = hotspots->magazineReleaseAnchorOffset;
        if (isGlock19_) {
            slideReleaseAnchorOffset += vk::Vec3(0, -0.003f, -0.007f);
            magazineReleaseAnchorOffset += vk::Vec3(0, -0.016f, 0);
        }
    }
    if (const WeaponRecoilProfile* r = definition->recoil.get()) {
        recoilBulletMassGrains = std::max(r->bulletMassGrains, 0.0f);
        recoilPowderMassGrains = std::max(r->powderMassGrains, 0.0f);
        recoilGasVelocityFactor = std::max(r->gasVelocityFactor, 0.0f);
        recoilPistolMassKg = std::max(r->pistolMassKg, 0.1f);
        recoilBoreAxisHeightMeters = std::max(r->boreAxisHeightMeters, 0.0f);
        recoilPitchInertiaKgM2 = std::max(r->pitchInertiaKgM2, 0.001f);
        recoilYawInertiaKgM2 = std::max(r->yawInertiaKgM2, 0.001f);
        recoilTipVelocityScale = std::max(r->tipVelocityScale, 0.0f);
        recoilRightHandYawBias = std::max(r->rightHandYawBias, 0.0f);
        recoilRightHandYawJitter = std::max(r->rightHandYawJitter, 0.0f);
    }
    // A new weapon may fire a different bullet.
    cachedMuzzleVelocity = -1;
}

void WeaponView::SetRuntimeModelParts(vk::Transform* runtimeSlideTransform, ModelTemplate runtimeMagazineModel,
                                      ModelTemplate runtimeMagazineFullModel, bool disableDefaultMagazineFallback)
{
    slideTransform = runtimeSlideTransform ? &runtimeSlideTransform->gameObject() : nullptr;
    const bool given = static_cast<bool>(runtimeMagazineModel) || static_cast<bool>(runtimeMagazineFullModel);
    if (runtimeMagazineModel || disableDefaultMagazineFallback)
        magazineModel = std::move(runtimeMagazineModel);
    if (runtimeMagazineFullModel || disableDefaultMagazineFallback)
        magazineFullModel = std::move(runtimeMagazineFullModel);
    if (disableDefaultMagazineFallback || given)
        allowDefaultMagazineModelFallback = !disableDefaultMagazineFallback;
}

void WeaponView::Configure(WeaponController* controller, WeaponState* state, vk::Transform* gunTransform,
                           vk::Transform* mountTransform, RangeGestureInput* gesture, SensorInputService* sensor)
{
    handledRoundCompleteShot = false;
    DetachHandlers();
    if (controller)
        weapon = controller;
    if (state)
        weaponState = state;
    if (gesture)
        gestureInput = gesture;
    if (sensor)
        sensorInput = sensor;
    ResetMagazineInteraction(gunTransform && gunRoot.Get() != &gunTransform->gameObject());

    if (gunTransform) {
        vk::SceneObject* gun = &gunTransform->gameObject();
        if (gunRoot.Get() != gun)
            barrelLocation = ejectionLocation = magazineLocation = magazineInsertAxis = rearSightLocation = nullptr;
        gunRoot = gun;
        ironSightsAligned = false;
        defaultLocalPosition = gunTransform->localPosition();
        defaultLocalRotation = gunTransform->localRotation();
        baseGunScale = gunTransform->localScale();
        magazineAnchor = triggerTransform = slideReleaseAnchor = magazineReleaseAnchor = nullptr;
        hammerTransform = nullptr;
        builtInMagazine = nullptr;
        RebuildBulletCache();
        hammerIsCocked = true;
        hammerOverrideActive = false;
        if (!slideTransform)
            slideTransform = FindSlideTransform(gun);
        if (slideTransform)
            defaultSlidePosition = slideTransform->transform().localPosition();
        ResolveWeaponLocators();
        UpdateRearSightPivotLocal();
        // The front sight's focus distance is the model's own: its post, one sight radius past the notch.
        if (const vk::SceneObject* post = FindLocator(gun, "frontsightpost"); post && rearSightLocation)
            debugFrontSightDistance =
                glm::distance(post->transform().position(), rearSightLocation->transform().position());
        SyncHammerStateImmediate();
        SyncMagazineState();
        CacheMagazineDefaults();
        hasFireAnimator = false; // models carry no animation controller of their own
        ApplyWeaponMaterials(gun);
    }
    // The swing belongs to the mount it was laid on: taken off before the sights are aligned anew.
    RemoveMountSwing();
    if (mountTransform) {
        gunMount = &mountTransform->gameObject();
        ironSightsAligned = false;
    }
    ApplyCalibrationIfActive();
    AlignIronSights();
    CaptureMountDefaults();
    ResetTipAdjustState(true);
    recoilSwing.Reset();
    if (IsActiveAndEnabled())
        AttachHandlers();
}

void WeaponView::OnEnable()
{
    handledRoundCompleteShot = false;
    showAllRoundsInFullMagazine = true;
    forceFullMagazineVisual = true;
    hideLooseAmmoInGun = false;
    ResetMagazineInteraction(false);
    if (gunRoot) {
        defaultLocalPosition = gunRoot->transform().localPosition();
        defaultLocalRotation = gunRoot->transform().localRotation();
        ironSightsAligned = false;
        baseAimJitterSet = false;
        if (!slideTransform)
            slideTransform = FindSlideTransform(gunRoot.Get());
        if (slideTransform)
            defaultSlidePosition = slideTransform->transform().localPosition();
        baseGunScale = gunRoot->transform().localScale();
    }
    if (!gestureInput)
        gestureInput = scene().FindObjectOfType<RangeGestureInput>();
    if (!sensorInput)
        sensorInput = scene().FindObjectOfType<SensorInputService>();
    if (gunMount) {
        ironSightsAligned = false;
        baseAimJitterSet = false;
    }
    AttachHandlers();
    ResolveWeaponLocators();
    UpdateRearSightPivotLocal();
    SyncHammerStateImmediate();
    recoilSwing.Reset();
    ApplyCalibrationIfActive();
    AlignIronSights();
    CaptureMountDefaults();
    ResetTipAdjustState(true);
    SyncMagazineState();
    CacheMagazineDefaults();
}

void WeaponView::OnDisable() { DetachHandlers(); }

void WeaponView::AttachHandlers()
{
    DetachHandlers();
    WeaponController* controller = weapon.Get();
    if (!controller)
        return;
    attachedController_ = controller;
    shotHandle_ = controller->ShotFired.Add([this](vk::Vec3 origin, vk::Vec3 direction) { HandleShot(origin, direction); });
    chamberEjectHandle_ = controller->ChamberRoundEjected.Add([this] { HandleChamberRoundEjected(); });
    dryFireHandle_ = controller->DryFire.Add([this] { HandleDryFire(); });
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
        controller->SlideRacked.Remove(rackHandle_);
        controller->MagazineEjected.Remove(magazineEjectedHandle_);
        controller->Reloaded.Remove(reloadedHandle_);
    }
    attachedController_.Reset();
    shotHandle_ = chamberEjectHandle_ = 0;
    dryFireHandle_ = rackHandle_ = magazineEjectedHandle_ = reloadedHandle_ = 0;
}

void WeaponView::CaptureMountDefaults()
{
    if (!gunMount)
        return;
    defaultMountPosition = gunMount->transform().localPosition();
    defaultMountRotation = gunMount->transform().localRotation();
}

// ---- shot ----

void WeaponView::HandleShot(vk::Vec3, vk::Vec3)
{
    if (weaponState && weaponState->IsRoundComplete()) {
        // The shot that ended the round is shown; anything after it is not.
        if (handledRoundCompleteShot)
            return;
        handledRoundCompleteShot = true;
    } else {
        handledRoundCompleteShot = false;
    }
    manualSlideActive = false;
    DropHammer(true);

    if (lockIronSightsOnFire) {
        ResetRecoilPose();
    } else if (!debugSightAdjustActive) {
        // The gun's own kicks are drawn for the reference load and grow and shrink with the shot's.
        const vk::Vec2 rates = usePhysicalTipRecoil ? ComputeRecoilRates() : vk::Vec2(0);
        const float reference = recoilKickReferencePitchRate * recoilTipVelocityScale;
        const float strength = rates.x != 0 && reference > 0 ? std::abs(rates.x) / reference : 1;
        if (recoilMountVelocityDamping > 0)
            recoilMountVelocity *= vk::math::Clamp01(recoilMountVelocityDamping);
        StartPositionKick(recoilOffset * strength, recoilDuration);
        StartRotationKick((recoilRotation + UniformSpread(recoilRotationVariance)) * strength, recoilRotationDuration);
        const vk::Vec3 kick =
            (recoilMountRotation + UniformSpread(recoilMountVariance)) * recoilMountKickMultiplier * strength;
        recoilMountEuler = glm::clamp(recoilMountEuler + kick, -recoilMountClamp, recoilMountClamp);
        if (rates != vk::Vec2(0))
            ApplyPhysicalTipRecoil(rates);
    }
    StartSlideBlowback();
    SpawnMuzzleFlash();
    EjectObject(casingModel, casingEjectForce, casingTorque, true);
}

void WeaponView::HandleChamberRoundEjected() { EjectObject(liveRoundModel, liveRoundEjectForce, liveRoundTorque, false); }

void WeaponView::ResetRecoilPose()
{
    StopRoutine(activeRoutine);
    StopRoutine(recoilRotationRoutine);
    activeRoutine = recoilRotationRoutine = 0;
    if (gunRoot) {
        gunRoot->transform().SetLocalPosition(defaultLocalPosition);
        gunRoot->transform().SetLocalRotation(defaultLocalRotation);
    }
    recoilMountEuler = recoilMountVelocity = vk::Vec3(0);
    recoilSwing.Reset();
}

float WeaponView::GetMuzzleVelocity()
{
    if (cachedMuzzleVelocity > 0)
        return cachedMuzzleVelocity;
    if (!ballisticsSystem)
        ballisticsSystem = scene().FindObjectOfType<BallisticsSystem>(true);
    // A ballistics system that reports nothing usable yet (0) is asked again next time.
    cachedMuzzleVelocity =
        ballisticsSystem ? std::max(ballisticsSystem->GetMuzzleVelocity(), 0.0f) : ShotFallback::MuzzleVelocity;
    return cachedMuzzleVelocity;
}

vk::Vec2 WeaponView::ComputeRecoilRates()
{
    // The shot's momentum (bullet plus the powder gas leaving faster than the bullet) acts along the
    // bore, above the hand: it pushes the gun back and turns the muzzle up about the wrist, and the
    // right hand's grip turns it a little to the side.
    const float v = std::max(GetMuzzleVelocity(), 0.0f);
    if (v <= 0.01f)
        return {0, 0};
    const float impulse = v * std::max(recoilBulletMassGrains, 0.001f) * GrainsToKg +
                          v * std::max(recoilGasVelocityFactor, 1.0f) * std::max(recoilPowderMassGrains, 0.0f) * GrainsToKg;
    if (impulse <= 0.0001f)
        return {0, 0};
    const float angular = impulse * std::max(recoilBoreAxisHeightMeters, 0.001f);
    const float scale = std::max(recoilTipVelocityScale, 0.0f);
    const float pitchRate = -(impulse / std::max(recoilPistolMassKg, 0.2f) * 0.9f +
                              angular / std::max(recoilPitchInertiaKgM2, 0.02f) * vk::math::Rad2Deg) *
                            scale;
    const float yawRate = angular / std::max(recoilYawInertiaKgM2, 0.05f) * vk::math::Rad2Deg * scale *
                          std::max(recoilRightHandYawBias, 0.0f);
    return {pitchRate, yawRate};
}

void WeaponView::ApplyPhysicalTipRecoil(vk::Vec2 rates)
{
    if (const float jitter = std::max(recoilRightHandYawJitter, 0.0f); jitter > 0)
        rates.y += rates.y * Uniform(-jitter, jitter);
    // The rates start the muzzle's swing and the grip brings it back to the hold, which the shot
    // does not move; but never exactly: somewhere within a small circle of it.
    const float direction = Uniform(0, 2 * vk::math::Pi);
    const float radius = std::max(recoilResidualDegrees, 0.0f) * std::sqrt(Uniform(0, 1));
    recoilSwing.Kick(rates, {radius * std::cos(direction), radius * std::sin(direction)});
}

// ---- kicks ----

void WeaponView::StartPositionKick(vk::Vec3 offset, float duration)
{
    StopRoutine(activeRoutine);
    activeRoutine = 0;
    if (!gunRoot)
        return;
    activeRoutine = StartRoutine(PositionKick(gunRoot, defaultLocalPosition, offset, duration, defaultLocalPosition,
                                              &activeRoutine));
}

void WeaponView::StartRotationKick(vk::Vec3 eulerOffset, float duration)
{
    StopRoutine(recoilRotationRoutine);
    recoilRotationRoutine = 0;
    if (!gunRoot)
        return;
    recoilRotationRoutine =
        StartRoutine(RotationKick(gunRoot, defaultLocalRotation, eulerOffset, duration, &recoilRotationRoutine));
}

namespace {
// Up to the peak at half time and back: 0 -> 1 -> 0.
float Triangle(float t) { return t <= 0.5f ? 2 * t : 1 - 2 * (t - 0.5f); }
} // namespace

vk::Routine WeaponView::PositionKick(vk::Ref<vk::SceneObject> node, vk::Vec3 start, vk::Vec3 offset, float duration,
                                     vk::Vec3 end, vk::RoutineId* handle)
{
    const vk::Vec3 peak = start + offset;
    float timer = 0;
    while (timer < duration) {
        if (!node) {
            *handle = 0;
            co_return;
        }
        timer += time().deltaTime;
        const float tri = vk::math::Clamp01(Triangle(timer / duration));
        node->transform().SetLocalPosition(vk::math::Lerp(start, peak, tri));
        co_await vk::NextFrame();
    }
    if (node)
        node->transform().SetLocalPosition(end);
    *handle = 0;
}

vk::Routine WeaponView::RotationKick(vk::Ref<vk::SceneObject> node, vk::Quat start, vk::Vec3 eulerOffset, float duration,
                                     vk::RoutineId* handle)
{
    const vk::Quat peak = start * vk::math::Euler(eulerOffset);
    float timer = 0;
    while (timer < duration) {
        if (!node) {
            *handle = 0;
            co_return;
        }
        timer += time().deltaTime;
        node->transform().SetLocalRotation(vk::math::Slerp(start, peak, Triangle(timer / duration)));
        co_await vk::NextFrame();
    }
    if (node)
        node->transform().SetLocalRotation(start);
    *handle = 0;
}

// ---- iron sights ----

vk::Vec3 WeaponView::GetRearSightPoint() const
{
    const vk::SceneObject* barrel = barrelLocation.Get();
    if (!barrel)
        return {0, 0, 0};
    const vk::Transform& t = barrel->transform();
    if (!useRearSightPivot)
        return t.position();
    if (const vk::SceneObject* notch = rearSightLocation.Get())
        return notch->transform().position();
    return t.position() + t.right() * rearSightPivotOffset.x + t.up() * rearSightPivotOffset.y +
           t.forward() * rearSightPivotOffset.z;
}

vk::Vec2 WeaponView::GetSightFocusDistances() const
{
    const float back = std::max(0.05f, ironSightDistance);
    return {back, std::max(back + 0.05f, back + debugFrontSightDistance)};
}

void WeaponView::UpdateRearSightPivotLocal()
{
    rearSightPivotValid = false;
    if (!useRearSightPivot || !gunMount || !barrelLocation)
        return;
    rearSightPivotLocal = gunMount->transform().InverseTransformPoint(GetRearSightPoint());
    rearSightPivotValid = true;
}

void WeaponView::ApplyCalibrationIfActive()
{
    if (!calibrationActive)
        return;
    ironSightOffset = calibratedIronSightOffset;
    ironSightRotationOffset = calibratedIronSightRotation;
}

bool WeaponView::AlignIronSights()
{
    if (!alignIronSights || ironSightsAligned || !gunMount)
        return false;
    const vk::Camera* camera = vk::Camera::main(scene());
    if (!camera)
        return false;
    // The sights line up in the held pose, whenever this is called: a recoil swing is not part of it.
    RemoveMountSwing();
    ResolveWeaponLocators();
    const vk::SceneObject* barrel = barrelLocation.Get();
    if (!barrel)
        return false;
    vk::Transform& mount = gunMount->transform();
    const vk::Transform& eye = camera->transform();
    const vk::Transform& bore = barrel->transform();
    // Turn the mount so that the bore looks where the eye looks, upright relative to the camera.
    const vk::Quat look = vk::math::LookRotation(eye.forward(), eye.up());
    const vk::Quat boreLook = vk::math::LookRotation(bore.forward(), bore.up());
    mount.SetRotation(look * glm::inverse(boreLook) * mount.rotation());
    if (glm::dot(ironSightRotationOffset, ironSightRotationOffset) > 1e-4f)
        mount.SetRotation(vk::math::Euler(ironSightRotationOffset) * mount.rotation());
    const vk::Vec3 target = eye.position() + eye.forward() * ironSightDistance + eye.right() * ironSightOffset.x +
                            eye.up() * ironSightOffset.y;
    mount.SetPosition(mount.position() + (target - GetRearSightPoint()));
    ironSightsAligned = true;
    UpdateRearSightPivotLocal();
    return true;
}

void WeaponView::RealignIronSights()
{
    ironSightsAligned = false;
    baseAimJitterSet = false;
    if (AlignIronSights())
        CaptureMountDefaults();
}

} // namespace velkaro
