#include "Weapons/WeaponState.h"

#include "Content/IdText.h"

#include <algorithm>

namespace velkaro {

std::int32_t WeaponState::ShotsRemaining() const
{
    if (!limitShotsPerRound)
        return Unlimited;
    return std::max(shotsPerRound - shotsFired_, 0);
}

bool WeaponState::IsRoundComplete() const { return limitShotsPerRound && shotsFired_ >= shotsPerRound; }

void WeaponState::ConfigureWeapon(const WeaponDefinition* definition)
{
    if (!definition)
        return;
    chamberLoadedOnStart = definition->chamberLoadedOnStart;
    startWithMagazine = definition->startWithMagazine;
    magazineSize = std::max(definition->magazineSize, 1);
    totalMagazines = std::max(definition->totalMagazines, 0);
    if (!IsBlankText(definition->ammoTypeId))
        ammoTypeId = TrimText(definition->ammoTypeId);
    shotsFired_ = 0;
    limitShotsPerRound = definition->limitShotsPerRound;
    shotsPerRound = std::max(definition->shotsPerRound, 1);
    if (limitShotsPerRound)
        spareMagazines_ = Unlimited;
}

void WeaponState::ConfigureRound(std::int32_t shots, bool enableLimit)
{
    limitShotsPerRound = enableLimit;
    shotsFired_ = 0;
    shotsPerRound = std::max(shots, 1);
    if (enableLimit)
        spareMagazines_ = Unlimited;
}

void WeaponState::ResetWeapon()
{
    const bool seated = startWithMagazine && totalMagazines > 0;
    hasMagazine_ = seated;
    magazineRounds_ = seated ? LoadedMagazineRounds() : 0;
    chamberRounds_ = 0;
    slideLocked_ = false;
    hammerCocked_ = false;
    spareMagazines_ = std::max(std::max(totalMagazines, 0) - (seated ? 1 : 0), 0);
    shotsFired_ = 0;
    droppedMagazineRounds_ = 0;
    if (limitShotsPerRound)
        spareMagazines_ = Unlimited;
    if (seated && chamberLoadedOnStart && magazineRounds_ >= 1) {
        magazineRounds_ -= 1;
        chamberRounds_ = 1;
        hammerCocked_ = true;
    }
}

bool WeaponState::RackSlide(bool& ejectedChambered)
{
    ejectedChambered = chamberRounds_ > 0;
    if (hasMagazine_ && magazineRounds_ > 0) {
        magazineRounds_ -= 1;
        chamberRounds_ = 1;
        slideLocked_ = false;
    } else {
        chamberRounds_ = 0;
        // An empty seated magazine's follower pushes the slide stop up; without one (or with a
        // training magazine, which has none) it runs forward.
        slideLocked_ = hasMagazine_ && !trainingMagazine;
    }
    hammerCocked_ = true;
    return true;
}

bool WeaponState::TryPullTrigger(bool& fired)
{
    fired = false;
    if ((limitShotsPerRound && shotsPerRound - shotsFired_ <= 0) || !hammerCocked_)
        return false;
    hammerCocked_ = false;
    if (chamberRounds_ == 0) {
        // Dry fire: the hammer stays down until the slide is cycled. In dry-fire practice every press
        // is the round's shot.
        if (trainingMagazine && hasMagazine_ && limitShotsPerRound)
            shotsFired_ = std::min(shotsFired_ + 1, shotsPerRound);
        return true;
    }
    fired = true;
    chamberRounds_ = 0;
    if (limitShotsPerRound)
        shotsFired_ = std::min(shotsFired_ + 1, shotsPerRound);
    if (magazineRounds_ > 0) {
        magazineRounds_ -= 1;
        chamberRounds_ = 1;
        slideLocked_ = false;
    } else {
        slideLocked_ = hasMagazine_ && !trainingMagazine;
    }
    hammerCocked_ = true;
    return true;
}

bool WeaponState::RecockHammer()
{
    if (!trainingMagazine || hammerCocked_)
        return false;
    hammerCocked_ = true;
    return true;
}

bool WeaponState::TryReleaseSlide()
{
    if (!slideLocked_)
        return false;
    slideLocked_ = false;
    // The slide running forward rides over the hammer and leaves it cocked. This matters after a dry
    // fire on the locked slide: without it a round would be chambered under a fallen hammer and the
    // trigger would be dead until the player racked that round out.
    hammerCocked_ = true;
    if (hasMagazine_ && magazineRounds_ > 0) {
        magazineRounds_ -= 1;
        chamberRounds_ = 1;
    } else {
        chamberRounds_ = 0;
    }
    return true;
}

bool WeaponState::TryEjectMagazine()
{
    if (!hasMagazine_)
        return false;
    hasMagazine_ = false;
    droppedMagazineRounds_ = magazineRounds_;
    magazineRounds_ = 0;
    return true;
}

bool WeaponState::TryDiscardStagedMagazine()
{
    if (hasMagazine_)
        return false;
    if (!limitShotsPerRound) {
        if (spareMagazines_ <= 0)
            return false;
        spareMagazines_ -= 1;
    }
    droppedMagazineRounds_ = LoadedMagazineRounds();
    return true;
}

bool WeaponState::TryInsertFreshMagazine()
{
    if (hasMagazine_)
        return false;
    if (!limitShotsPerRound) {
        if (spareMagazines_ <= 0)
            return false;
        spareMagazines_ -= 1;
    }
    hasMagazine_ = true;
    magazineRounds_ = LoadedMagazineRounds();
    return true;
}

} // namespace velkaro
