/*
 * Turns trigger input and gun-handling gestures into changes of the weapon's state, and reports
 * the results as events. Each frame handles gestures first, then a pending hammer recock, then the
 * trigger, so a pull sees what the earlier steps did in the same frame. The weapon state decides
 * whether an action succeeds; this code mostly raises events on success and afterwards checks
 * whether the ammunition has run out. A live shot goes out along the calibrated muzzle direction
 * with a random spread derived from the weapon's accuracy figure.
 */
#include "Weapons/WeaponController.h"

#include "Content/GameConfig.h"
#include "Content/WeaponDefinition.h"
#include "Input/RangeGestureInput.h"
#include "Input/VolumeButtonInput.h"
#include "Weapons/SightCalibration.h"
#include "Weapons/WeaponState.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace velkaro {

namespace {

// Diameter, in standard deviations, of the circle holding 95 % of a circular normal distribution:
// 2 * sqrt(-2 ln 0.05). The accuracy figure is that diameter in minutes of angle.
constexpr float Circle95InSigmas = 4.8954935f;

vk::Vec3 NormalizeOrZero(vk::Vec3 v)
{
    const float len = glm::length(v);
    // Returns zero for a vector too short to have a usable direction, instead of dividing by
    // almost nothing.
    return len <= 1e-5f ? vk::Vec3(0) : v / len;
}

vk::Quat AxisAngle(vk::Vec3 axis, float degrees)
{
    // A quaternion holds half the rotation angle, with the real part first here. The axis must
    // have unit length, or the result is not a pure rotation.
    const float half = degrees * vk::math::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return vk::Quat(std::cos(half), axis.x * s, axis.y * s, axis.z * s);
}

} // namespace

void WeaponController::Configure(VolumeButtonInput* inputSource, RangeGestureInput* gestureSource, WeaponState* state,
                                 vk::Transform* muzzleTransform, float cooldownOverride)
{
    if (inputSource)
        input = inputSource;
    if (gestureSource)
        gestureInput = gestureSource;
    if (state)
        weaponState = state;
    if (muzzleTransform)
        muzzle = &muzzleTransform->gameObject();
    if (cooldownOverride > 0)
        cooldownSeconds = cooldownOverride;
    // Rearms the depletion event for a new round and drops a recock still pending from the last
    // one.
    ammoDepleted = false;
    lastSlideActionWasRelease_ = false;
    recockAt_ = 0;
}

void WeaponController::ApplyWeaponDefinition(const WeaponDefinition* definition, const GameConfig* config)
{
    if (definition) {
        // The definition's cooldown wins if positive, then the config's; if neither is, the
        // current value stays. A definition of 0 with a config of 0.15 gives 0.15.
        if (definition->fireCooldownSeconds > 0)
            cooldownSeconds = definition->fireCooldownSeconds;
        else if (config && config->fireCooldownSeconds > 0)
            cooldownSeconds = config->fireCooldownSeconds;
        endOnLastMagazineDiscarded = definition->endOnLastMagazineDiscarded;
        mechanicalAccuracyMoa = std::max(definition->mechanicalAccuracyMoa, 0.0f);
    } else if (config) {
        cooldownSeconds = std::max(config->fireCooldownSeconds, 0.0f);
    }
}

bool WeaponController::RequestMagazineEject()
{
    // Unlike the gesture path, this does not ask whether the gun is turned and does not fall back
    // to discarding a staged magazine.
    WeaponState* state = weaponState.Get();
    if (!state || !state->TryEjectMagazine())
        return false;
    MagazineEjected.Invoke();
    TryNotifyAmmoDepleted();
    return true;
}

void WeaponController::TryNotifyAmmoDepleted()
{
    WeaponState* state = weaponState.Get();
    // Training magazines never run out: a dry-fire round ends on its shot budget alone.
    if (ammoDepleted || !state || state->trainingMagazine)
        return;
    // With endOnLastMagazineDiscarded set, dropping the last magazine ends things even if a round
    // is still chambered. The other condition needs chamber, magazine and spares all empty.
    const bool lastMagazineGone = endOnLastMagazineDiscarded && state->SpareMagazines() <= 0 && !state->HasMagazine();
    const bool outOfRounds = state->ChamberRounds() == 0 && state->MagazineRounds() == 0 && state->SpareMagazines() <= 0;
    if (lastMagazineGone || outOfRounds) {
        // Set before the event so that a handler leading back here cannot raise it twice. Only
        // Configure clears it in this code.
        ammoDepleted = true;
        AmmoDepleted.Invoke();
    }
}

void WeaponController::Update()
{
    // The step methods use both references unchecked and rely on this test; gestures are optional.
    if (!input || !weaponState)
        return;
    if (gestureInput)
        StepGestures();
    StepRecock();
    StepTrigger();
}

void WeaponController::StepRecock()
{
    // Zero means that no recock is pending.
    if (recockAt_ <= 0 || static_cast<float>(time().time) < recockAt_)
        return;
    // Cleared before the attempt, so each scheduled recock is tried once, whether or not it
    // succeeds.
    recockAt_ = 0;
    if (weaponState->RecockHammer())
        HammerRecocked.Invoke();
}

void WeaponController::StepGestures()
{
    RangeGestureInput& gestures = *gestureInput;
    WeaponState& state = *weaponState;
    const bool rotated = gestures.IsGunRotated();

    if (rotated && gestures.RackTriggered()) {
        bool ejectedChambered = false;
        state.RackSlide(ejectedChambered);
        // Set before the event, because listeners such as WeaponAudio read it while handling
        // SlideRacked.
        lastSlideActionWasRelease_ = false;
        SlideRacked.Invoke();
        if (ejectedChambered)
            ChamberRoundEjected.Invoke();
        TryNotifyAmmoDepleted();
    }

    const bool leftSideOperable = rotated && gestures.LeftSideVisible();
    // The staged magazine is tried only if ejecting fails, so one gesture removes one magazine at
    // most.
    if (leftSideOperable && gestures.EjectTriggered() && (state.TryEjectMagazine() || state.TryDiscardStagedMagazine())) {
        MagazineEjected.Invoke();
        TryNotifyAmmoDepleted();
    }

    // Inserting normally needs the left side in view, but with no magazine in the gun any turned
    // view will do. It follows the eject step, so it already sees a magazine removed in this
    // frame.
    const bool insertAllowed = leftSideOperable || (rotated && !state.HasMagazine());
    if (insertAllowed && gestures.InsertTriggered() && state.TryInsertFreshMagazine())
        Reloaded.Invoke();

    if (rotated && gestures.SlideReleaseTriggered() && state.TryReleaseSlide()) {
        lastSlideActionWasRelease_ = true;
        SlideRacked.Invoke();
        TryNotifyAmmoDepleted();
    }
}

void WeaponController::StepTrigger()
{
    WeaponState& state = *weaponState;
    const float now = static_cast<float>(time().time);
    if (now < nextFireTime || state.IsRoundComplete())
        return;
    const bool request = input->PressedThisFrame() || (allowHoldToFire && input->IsPressed());
    if (!request)
        return;
    // Set before the pull, so a refused pull also starts the cooldown.
    nextFireTime = now + cooldownSeconds;
    bool fired = false;
    // A refused pull raises no event at all; an accepted one is either a live shot or a dry fire,
    // as told by fired.
    if (!state.TryPullTrigger(fired))
        return;
    const vk::Transform& source = muzzle ? muzzle->transform() : transform();
    // Recorded for dry fires as well, and before the spread is applied, so it shows where the gun
    // was aimed rather than where the bullet went.
    lastShotAimDirection = SightCalibration::Apply(source.forward());
    if (fired) {
        const vk::Vec3 origin = source.position();
        const vk::Vec3 direction = ApplyShotDispersion(lastShotAimDirection);
        ShotFired.Invoke(origin, direction);
        if (gestureInput && gestureInput->IsGunRotated())
            OperationShotFired.Invoke();
        TryNotifyAmmoDepleted();
    } else {
        // Only training magazines get the hammer recocked automatically, after the set delay.
        if (state.trainingMagazine && dryFireRecockSeconds_ > 0)
            recockAt_ = now + dryFireRecockSeconds_;
        DryFire.Invoke();
    }
}

vk::Vec3 WeaponController::ApplyShotDispersion(vk::Vec3 direction)
{
    vk::Vec3 dir = glm::dot(direction, direction) <= 1e-6f ? transform().forward() : direction;
    dir = NormalizeOrZero(dir);
    const float moa = std::max(mechanicalAccuracyMoa, 0.0f);
    if (!shotDispersionEnabled || moa == 0.0f)
        return dir;
    // Minutes of angle to the standard deviation per axis in degrees: 3 MOA gives 3 / 4.895 / 60,
    // about 0.0102 degrees, or roughly 4.5 mm at 25 m.
    const float sigmaDegrees = mechanicalAccuracyMoa / Circle95InSigmas / 60.0f;
    // Two separate statements fix the order of the random draws, so a seeded generator repeats the
    // same shots.
    const float g1 = NextGaussian();
    const float g2 = NextGaussian();
    vk::Vec3 reference = vk::math::Up;
    // Within about 11 degrees of vertical the cross product with up becomes short and unreliable,
    // so forward serves as the reference instead.
    if (std::fabs(glm::dot(dir, reference)) > 0.98f)
        reference = vk::math::Forward;
    const vk::Vec3 right = NormalizeOrZero(glm::cross(reference, dir));
    const vk::Vec3 aimUp = NormalizeOrZero(glm::cross(dir, right));
    // Two independent small turns make the spread circular. Positive g1 moves the shot towards
    // right; the minus sign makes positive g2 move it towards aimUp.
    const vk::Quat q = AxisAngle(aimUp, sigmaDegrees * g1) * AxisAngle(right, -sigmaDegrees * g2);
    return NormalizeOrZero(q * dir);
}

float WeaponController::NextGaussian()
{
    vk::Random& random = random_ ? *random_ : vk::Random::Shared();
    const float u1 = random.Value();
    const float u2 = random.Value();
    // The Box-Muller transform: two uniform values give one normally distributed value with mean 0
    // and deviation 1. The floor on u1 avoids the logarithm of zero and limits the result to about
    // 5.26 deviations.
    return std::cos(6.2831855f * u2) * std::sqrt(-2.0f * std::log(std::max(u1, 1e-6f)));
}

} // namespace velkaro
