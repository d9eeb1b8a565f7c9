#pragma once
// The mechanical state of the one pistol in the scene: magazine, chamber, slide stop, hammer, spare
// magazines and the round's shot budget. It holds no timing, input or presentation; every change comes
// from one of its operations, called by the weapon controller (gestures, trigger), the session's round
// start, the round rules and the magazine-release button. The gun view, HUD and gesture recogniser
// read its properties every frame.
//
// Two modes: with limitShotsPerRound the round ends after shotsPerRound live shots and magazines never
// run out (SpareMagazines reads Unlimited); without it there is no budget and the player has
// totalMagazines magazines in all, each insert or discard using one up.
//
// Dry fire (trainingMagazine): the magazines are training magazines that hold no cartridges and have no
// follower, so nothing is ever fed or chambered and the slide never locks back on them; a trigger press
// on a cocked hammer drops it and counts against the shot budget like a shot, and only a rack (or
// RecockHammer, the fast-practice option) cocks it again.
//
// Refused operations return false and change nothing.
#include "Content/WeaponDefinition.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <limits>
#include <string>

namespace velkaro {

class WeaponState : public vk::Component {
public:
    static constexpr std::int32_t Unlimited = std::numeric_limits<std::int32_t>::max();

    // Configuration; ConfigureWeapon normally overwrites it from the active definition.
    std::int32_t magazineSize = 7;
    std::int32_t totalMagazines = 5;
    std::string ammoTypeId = "45ACP";
    bool chamberLoadedOnStart = false;
    bool startWithMagazine = true;
    std::int32_t shotsPerRound = 10;
    bool limitShotsPerRound = true;
    bool trainingMagazine = false; // dry fire; set before ResetWeapon

    std::int32_t MagazineRounds() const { return magazineRounds_; }
    std::int32_t ChamberRounds() const { return chamberRounds_; }
    std::int32_t SpareMagazines() const { return spareMagazines_; }
    bool IsSlideLocked() const { return slideLocked_; }
    bool HasMagazine() const { return hasMagazine_; }
    bool IsHammerCocked() const { return hammerCocked_; }
    std::int32_t ShotsFired() const { return shotsFired_; }
    // What the magazine that last left the gun held as it went: a seated one what was left in it, a
    // staged one thrown away a full load; 0 before any. The gun view shows the dropped magazine so.
    std::int32_t DroppedMagazineRounds() const { return droppedMagazineRounds_; }

    // The magazine held ready has cartridges in it (a spare is left, and it is not a training magazine).
    bool HasLoadedSpare() const { return !trainingMagazine && spareMagazines_ > 0; }

    const std::string& AmmoTypeId() const { return ammoTypeId; }
    std::int32_t ShotsRemaining() const;
    bool IsRoundComplete() const;
    bool NeedsRack() const { return chamberRounds_ == 0 && magazineRounds_ > 0; }
    bool IsEmpty() const { return chamberRounds_ == 0 && magazineRounds_ == 0; }
    // A press now would break a shot, or drop the hammer of a dry-fire gun with a magazine seated.
    bool IsReadyToFire() const { return hammerCocked_ && (chamberRounds_ > 0 || (trainingMagazine && hasMagazine_)); }

    // Takes the definition's magazine, ammunition and round settings (clamped) and restarts the shot
    // count; the magazine, chamber, slide and hammer stay as they are. Absent: nothing happens.
    void ConfigureWeapon(const WeaponDefinition* definition);
    // The round rules' shot budget; restarts the shot count.
    void ConfigureRound(std::int32_t shots, bool enableLimit);
    // Back to the start of a round: a full magazine seated when startWithMagazine (and magazines are
    // available), a round chambered and the hammer cocked when chamberLoadedOnStart, slide forward.
    void ResetWeapon();

    // Pulls the slide fully back and lets it go: ejects what is chambered (reported, and lost), feeds
    // from the magazine or, over an empty seated magazine, locks open; always cocks. Always true.
    bool RackSlide(bool& ejectedChambered);
    // Refused when the budget is spent or the hammer is down. Otherwise the hammer falls: a chambered
    // round fires (fired) and the action cycles, an empty chamber dry-fires and leaves the hammer down
    // (with a training magazine seated that press spends one shot of the budget).
    bool TryPullTrigger(bool& fired);
    // Dry fire only: cocks a fallen hammer without cycling the slide. Refused otherwise.
    bool RecockHammer();
    // Only while the slide is locked: it runs forward, feeding a round when the magazine has one, and
    // leaves the hammer cocked.
    bool TryReleaseSlide();
    // Drops the seated magazine with whatever it holds; slide, chamber and hammer are untouched.
    bool TryEjectMagazine();
    // Throws away the magazine held ready while none is seated (free in shot-budget mode).
    bool TryDiscardStagedMagazine();
    // Seats a full magazine (using up a spare in magazine mode); the slide is not touched.
    bool TryInsertFreshMagazine();

    void Awake() override { ResetWeapon(); }
    bool WantsUpdate() const override { return false; }

private:
    // What a fresh magazine holds: a full load, or nothing for a training magazine.
    std::int32_t LoadedMagazineRounds() const { return trainingMagazine ? 0 : magazineSize; }

    std::int32_t magazineRounds_ = 0;
    std::int32_t chamberRounds_ = 0;
    std::int32_t spareMagazines_ = 0;
    bool slideLocked_ = false;
    bool hasMagazine_ = false;
    bool hammerCocked_ = false;
    std::int32_t shotsFired_ = 0;
    std::int32_t droppedMagazineRounds_ = 0;
};

} // namespace velkaro
