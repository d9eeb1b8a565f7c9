/*
 * Checks the pistol's mechanics by playing short scripts of operations and comparing the result
 * letters and the final state. A script is split into words, Apply runs each on the weapon state
 * and returns a letter, and Take copies the observable state into a snapshot that can be compared
 * and printed. The table covers chosen situations in the shot-budget, magazine-count and dry-fire
 * modes. Separate tests cover derived values and configuration, and a seeded random run checks
 * rules that must hold after any step.
 */
#include "support/TestWorld.h"

#include "Weapons/WeaponState.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace velkaro {
namespace {

// Stands for spare magazines when the shots are limited, and for the remaining shots when they are
// not.
constexpr int Max = WeaponState::Unlimited;

// Holds only what the operations change; the settings and the ammo type are not compared.
struct Snapshot {
    int magazine = 0, chamber = 0, spares = 0;
    bool hasMagazine = false, slideLocked = false, hammerCocked = false;
    int shotsFired = 0;
    bool operator==(const Snapshot&) const = default;
};

// The values are matched to the fields by position, so this order must follow Snapshot's: two
// swapped counts would still compile and compare wrongly.
Snapshot Take(const WeaponState& w)
{
    return {w.MagazineRounds(), w.ChamberRounds(), w.SpareMagazines(), w.HasMagazine(),
            w.IsSlideLocked(),  w.IsHammerCocked(), w.ShotsFired()};
}

// GoogleTest prints a failing snapshot through this operator, which it finds because it is in the
// same namespace as Snapshot.
std::ostream& operator<<(std::ostream& os, const Snapshot& s)
{
    return os << "{mag " << s.magazine << ", chamber " << s.chamber << ", spares " << s.spares << ", hasMag "
              << s.hasMagazine << ", locked " << s.slideLocked << ", cocked " << s.hammerCocked << ", fired "
              << s.shotsFired << "}";
}

// One operation by its short name; the letter says what it reported:
//   y/n  true/false                 (Release, Eject, Discard, Insert)
//   e/y  rack with / without a chambered round thrown out
//   f/d/n  trigger fired / dry-fired / refused
//   y/n  Recock (dry fire's re-cock without the slide)
//   -    operations without a result (Reset, Round:shots:limit)
char Apply(WeaponState& w, const std::string& op)
{
    if (op == "Rack") {
        bool ejected = false;
        // Racking is expected to succeed in any state, so a refused rack is a test failure and has
        // no letter of its own.
        EXPECT_TRUE(w.RackSlide(ejected));
        return ejected ? 'e' : 'y';
    }
    if (op == "Pull") {
        bool fired = false;
        const bool pulled = w.TryPullTrigger(fired);
        // A shot without an accepted pull would be a contradiction; the letters could not show it,
        // since a refusal hides the fired flag.
        EXPECT_FALSE(fired && !pulled);
        return !pulled ? 'n' : fired ? 'f' : 'd';
    }
    if (op == "Release")
        return w.TryReleaseSlide() ? 'y' : 'n';
    if (op == "Recock")
        return w.RecockHammer() ? 'y' : 'n';
    if (op == "Eject")
        return w.TryEjectMagazine() ? 'y' : 'n';
    if (op == "Discard")
        return w.TryDiscardStagedMagazine() ? 'y' : 'n';
    if (op == "Insert")
        return w.TryInsertFreshMagazine() ? 'y' : 'n';
    if (op == "Reset") {
        w.ResetWeapon();
        return '-';
    }
    if (op.rfind("Round:", 0) == 0) {
        int shots = 0, limit = 0;
        char sep = 0;
        // Skips the six characters of "Round:" and reads number, colon, number: "Round:5:1" gives
        // 5 shots with the limit on, and a limit of 0 turns it off.
        std::istringstream(op.substr(6)) >> shots >> sep >> limit;
        w.ConfigureRound(shots, limit != 0);
        return '-';
    }
    // A mistyped operation fails the test, and '?' matches none of the expected letters.
    ADD_FAILURE() << "unknown op " << op;
    return '?';
}

// Splits at white space; an empty script gives no operations, so such a case checks the state
// straight after the reset.
std::vector<std::string> Split(const std::string& ops)
{
    std::vector<std::string> out;
    std::istringstream in(ops);
    for (std::string op; in >> op;)
        out.push_back(op);
    return out;
}

// The tables fill this by position, so a new field belongs at the end, with a default that leaves
// the existing rows unchanged.
struct Loadout {
    int magazineSize = 7, totalMagazines = 5, shotsPerRound = 10;
    bool limit = true, startWithMagazine = true, chamberLoaded = false;
    bool training = false; // dry fire's training magazines
};

class WeaponStateTest : public ::testing::Test {
protected:
    // Builds a weapon in the state a round starts from. Configuring alone leaves magazine,
    // chamber, slide and hammer as they were, so the reset must follow it for the loadout to take
    // effect. The scene owns the component, and the reference is good while the fixture's world
    // lives.
    WeaponState& Make(const Loadout& l)
    {
        WeaponDefinition def;
        def.magazineSize = l.magazineSize;
        def.totalMagazines = l.totalMagazines;
        def.shotsPerRound = l.shotsPerRound;
        def.limitShotsPerRound = l.limit;
        def.startWithMagazine = l.startWithMagazine;
        def.chamberLoadedOnStart = l.chamberLoaded;
        WeaponState* w = world.scene().CreateObject("Pistol")->AddComponent<WeaponState>();
        // Set before the reset, which is where the magazine gets its rounds or, in training, none.
        w->trainingMagazine = l.training;
        w->ConfigureWeapon(&def);
        w->ResetWeapon();
        return *w;
    }
    vk::test::TestWorld world;
};

TEST_F(WeaponStateTest, NewComponentIsResetToAFullSeatedMagazine)
{
    WeaponState* w = world.scene().CreateObject("Pistol")->AddComponent<WeaponState>();
    // No configuration or reset has been called here: the component's own defaults give seven
    // seated rounds, an empty chamber and unlimited spares.
    EXPECT_EQ(Take(*w), (Snapshot{7, 0, Max, true, false, false, 0}));
    EXPECT_TRUE(w->NeedsRack());
    EXPECT_EQ(w->ShotsRemaining(), 10);
}

struct SequenceCase {
    const char* name;
    Loadout loadout;
    const char* ops;
    // One letter per operation, in the order of ops.
    const char* results;
    Snapshot expected;
};

// Seven-round magazines and a budget of ten shots; the limit makes the spares unlimited.
const Loadout Budget{};
const Loadout Small3{3, 5, 10, true, true, false};
// Without the shot limit the five magazines are counted: one is seated, which leaves four spares,
// and shots are not.
const Loadout MagazineMode{7, 5, 10, false, true, false};
const Loadout DryFire3{7, 5, 3, true, true, false, true};
// Asks for a loaded chamber as well, to show that training magazines leave it empty all the same.
const Loadout DryFire3Loaded{7, 5, 3, true, true, true, true};

// The expected snapshot reads magazine, chamber, spares, has magazine, slide locked, hammer
// cocked, shots fired. Take Small3 with "Rack Pull Pull Pull Pull": racking turns 3+0 into 2+1,
// and the shots leave 1+1, 0+1 and 0+0. The empty seated magazine then locks the slide, and the
// fourth pull only drops the hammer, so the letters are "yfffd" and three shots are counted.
// Without a seated magazine the slide runs forward after the last round instead.
const SequenceCase SequenceCases[] = {
    {"RackChambersFromMagazine", Budget, "Rack", "y", {6, 1, Max, true, false, true, 0}},
    {"LastRoundFromSeatedMagazineLocksSlideThenDryFires", Small3, "Rack Pull Pull Pull Pull", "yfffd",
     {0, 0, Max, true, true, false, 3}},
    {"LastRoundWithoutMagazineRunsForwardCockedThenDryFires", Small3, "Rack Eject Pull", "yyf",
     {0, 0, Max, false, false, true, 1}},
    {"DryFireAfterLastRoundWithoutMagazine", Small3, "Rack Eject Pull Pull", "yyfd",
     {0, 0, Max, false, false, false, 1}},
    {"BudgetSpentRefusesTriggerWithoutDroppingHammer", {15, 5, 10, true, true, false},
     "Rack Pull Pull Pull Pull Pull Pull Pull Pull Pull Pull Pull Pull", "yffffffffffnn",
     {4, 1, Max, true, false, true, 10}},
    {"RackWithChamberedRoundFeedsAnother", {7, 5, 10, true, true, true}, "Rack", "e",
     {5, 1, Max, true, false, true, 0}},
    {"RackOverEmptySeatedMagazineLocksAndEjects", {1, 5, 10, true, true, true}, "Rack", "e",
     {0, 0, Max, true, true, true, 0}},
    {"RackOverEmptySeatedMagazineStaysLocked", {1, 5, 10, true, true, true}, "Rack Rack", "ey",
     {0, 0, Max, true, true, true, 0}},
    {"MagazineModeResetLeavesFourSpares", MagazineMode, "", "", {7, 0, 4, true, false, false, 0}},
    {"MagazineModeFiveDiscardsSucceedFourTimes", MagazineMode, "Eject Discard Discard Discard Discard Discard",
     "yyyyyn", {0, 0, 0, false, false, false, 0}},
    {"MagazineModeFiveInsertsSucceedFourTimes", MagazineMode,
     "Eject Insert Eject Insert Eject Insert Eject Insert Eject Insert", "yyyyyyyyyn",
     {0, 0, 0, false, false, false, 0}},
    {"MagazineModeShotsAreNotCounted", MagazineMode, "Rack Pull Pull", "yff", {4, 1, 4, true, false, true, 0}},
    {"ShotBudgetInsertAndDiscardUseNoSpares", Budget, "Eject Discard Insert Eject Insert", "yyyyy",
     {7, 0, Max, true, false, false, 0}},
    {"InsertRefusedWhileSeated", Budget, "Insert", "n", {7, 0, Max, true, false, false, 0}},
    {"DiscardRefusedWhileSeated", MagazineMode, "Discard", "n", {7, 0, 4, true, false, false, 0}},
    {"SlideReleaseOnEmptyMagazineChambersNothing", Small3, "Rack Pull Pull Pull Release", "yfffy",
     {0, 0, Max, true, false, true, 3}},
    {"SlideReleaseOnEmptyMagazineThenTriggerDryFires", Small3, "Rack Pull Pull Pull Release Pull", "yfffyd",
     {0, 0, Max, true, false, false, 3}},
    {"LockedSlideSwapMagazineThenReleaseChambers", Small3, "Rack Pull Pull Pull Eject Insert Release", "yfffyyy",
     {2, 1, Max, true, false, true, 3}},
    {"DryFireOnLockedSlideThenSwapAndReleaseFires", Small3, "Rack Pull Pull Pull Pull Eject Insert Release Pull",
     "yfffdyyyf", {1, 1, Max, true, false, true, 4}},
    {"LockedSlideSwapMagazineThenRackChambers", Small3, "Rack Pull Pull Pull Eject Insert Rack", "yfffyyy",
     {2, 1, Max, true, false, true, 3}},
    {"EjectKeepsSlideLocked", Small3, "Rack Pull Pull Pull Eject", "yfffy", {0, 0, Max, false, true, true, 3}},
    {"LockedWithoutMagazineRackRunsForward", Small3, "Rack Pull Pull Pull Eject Rack", "yfffyy",
     {0, 0, Max, false, false, true, 3}},
    {"LockedWithoutMagazineReleaseRunsForward", Small3, "Rack Pull Pull Pull Eject Release", "yfffyy",
     {0, 0, Max, false, false, true, 3}},
    {"EjectKeepsChamberedRound", Budget, "Rack Eject", "yy", {0, 1, Max, false, false, true, 0}},
    {"HammerDownAfterResetRefusesTriggerAndRelease", Budget, "Pull Release", "nn",
     {7, 0, Max, true, false, false, 0}},
    {"RoundStartLeavesSlideForwardCockedWithoutMagazine", Budget, "Round:10:1 Reset Eject Rack", "--yy",
     {0, 0, Max, false, false, true, 0}},
    {"RoundStartThenInsertAndRackIsReady", Budget, "Round:10:1 Reset Eject Rack Insert Rack Pull", "--yyyyf",
     {5, 1, Max, true, false, true, 1}},
    {"RoundBudgetOfZeroMeansOne", Budget, "Round:0:1 Rack Pull Pull", "-yfn", {5, 1, Max, true, false, true, 1}},
    {"RoundWithLimitMakesSparesUnlimited", MagazineMode, "Round:5:1", "-", {7, 0, Max, true, false, false, 0}},
    {"RoundRestartsShotCount", Budget, "Rack Pull Pull Round:3:1", "yff-", {4, 1, Max, true, false, true, 0}},
    {"NoMagazinesAtAllSeatsNone", {7, 0, 10, false, true, true}, "", "", {0, 0, 0, false, false, false, 0}},
    {"NoStartingMagazineKeepsAllAsSpares", {7, 5, 10, false, false, false}, "", "", {0, 0, 5, false, false, false, 0}},
    // Dry fire: nothing is ever fed, the slide never locks, each press on a cocked hammer is a shot of
    // the budget and only a rack (or the re-cock) makes the next press do anything.
    {"DryFireMagazinesHoldNothingEvenChamberLoaded", DryFire3Loaded, "", "", {0, 0, Max, true, false, false, 0}},
    {"DryFireRackLeavesTheSlideForward", DryFire3, "Rack Rack", "yy", {0, 0, Max, true, false, true, 0}},
    {"DryFirePressOnADroppedHammerDoesNothing", DryFire3, "Rack Pull Pull", "ydn", {0, 0, Max, true, false, false, 1}},
    {"DryFireRackRecocksAndTheBudgetEndsTheRound", DryFire3, "Rack Pull Rack Pull Rack Pull Rack Pull", "ydydydyn",
     {0, 0, Max, true, false, true, 3}},
    {"DryFireRecockWithoutTheSlide", DryFire3, "Rack Recock Pull Recock Pull", "yndyd", {0, 0, Max, true, false, false, 2}},
    {"DryFireFreshMagazineIsEmptyToo", DryFire3, "Eject Insert Rack", "yyy", {0, 0, Max, true, false, true, 0}},
    {"DryFireWithoutMagazineIsNoPress", DryFire3, "Eject Rack Pull", "yyd", {0, 0, Max, false, false, false, 0}},
    {"LiveGunNeverRecocksWithoutTheSlide", Small3, "Rack Eject Pull Pull Recock", "yyfdn",
     {0, 0, Max, false, false, false, 1}},
};

class WeaponStateSequenceTest : public WeaponStateTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(WeaponStateSequenceTest, ReachesExpectedState)
{
    const SequenceCase& c = GetParam();
    WeaponState& w = Make(c.loadout);
    std::string results;
    for (const std::string& op : Split(c.ops))
        results += Apply(w, op);
    // Letters and final state are both compared, because a wrong step in the middle can still end
    // in the right state.
    EXPECT_EQ(results, c.results) << c.ops;
    EXPECT_EQ(Take(w), c.expected) << c.ops;
}

// The case name becomes the test name, so it must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Sequences, WeaponStateSequenceTest, ::testing::ValuesIn(SequenceCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(WeaponStateTest, DerivedPropertiesFollowTheCounts)
{
    // Magazines of two and a budget of three, so the budget outlasts the first magazine: racking
    // gives 1+1, and two shots empty the gun with one shot remaining.
    WeaponState& w = Make({2, 5, 3, true, true, false});
    EXPECT_TRUE(w.NeedsRack());
    EXPECT_FALSE(w.IsEmpty());
    Apply(w, "Rack");
    EXPECT_FALSE(w.NeedsRack());
    Apply(w, "Pull");
    Apply(w, "Pull");
    EXPECT_TRUE(w.IsEmpty());
    EXPECT_EQ(w.ShotsRemaining(), 1);
    EXPECT_FALSE(w.IsRoundComplete());
    Apply(w, "Insert"); // refused: the empty magazine is still seated
    Apply(w, "Eject");
    Apply(w, "Insert");
    // The slide has been locked since the last round, so releasing it chambers from the fresh
    // magazine and the third shot can be fired.
    Apply(w, "Release");
    Apply(w, "Pull");
    EXPECT_TRUE(w.IsRoundComplete());
    EXPECT_EQ(w.ShotsRemaining(), 0);
    EXPECT_EQ(Apply(w, "Pull"), 'n');
    EXPECT_EQ(w.ShotsRemaining(), 0) << "never below zero";

    // Lifting the limit ends the completed state, and the remaining shots become unlimited.
    w.ConfigureRound(3, false);
    EXPECT_FALSE(w.IsRoundComplete());
    EXPECT_EQ(w.ShotsRemaining(), Max);
}

TEST_F(WeaponStateTest, ConfigureWeaponClampsAndKeepsMechanicalState)
{
    WeaponState& w = Make(Budget);
    Apply(w, "Rack");
    Apply(w, "Pull");
    const Snapshot before = Take(w);

    WeaponDefinition def;
    // All three numbers are below their minimum: a magazine holds at least one round and a round
    // has at least one shot, while zero magazines is a valid count.
    def.magazineSize = 0;
    def.totalMagazines = -3;
    def.shotsPerRound = 0;
    def.ammoTypeId = "  9mm\t";
    w.ConfigureWeapon(&def);
    EXPECT_EQ(w.magazineSize, 1);
    EXPECT_EQ(w.totalMagazines, 0);
    EXPECT_EQ(w.shotsPerRound, 1);
    EXPECT_EQ(w.AmmoTypeId(), "9mm");
    EXPECT_EQ(w.ShotsFired(), 0);
    Snapshot expected = before;
    // Only the shot count restarts. The five rounds left in the seated magazine stay although the
    // new size is 1, so the magazine can exceed its size until the next reset.
    expected.shotsFired = 0;
    EXPECT_EQ(Take(w), expected) << "magazine, chamber, slide and hammer are untouched";

    def.ammoTypeId = "  \t ";
    w.ConfigureWeapon(&def);
    EXPECT_EQ(w.AmmoTypeId(), "9mm") << "a blank id keeps the current one";

    w.ConfigureWeapon(nullptr);
    // A null definition changes nothing; it does not bring back the default of seven.
    EXPECT_EQ(w.magazineSize, 1);
}

TEST_F(WeaponStateTest, BlankAmmoTypeKeepsDefault)
{
    WeaponState* w = world.scene().CreateObject("Pistol")->AddComponent<WeaponState>();
    WeaponDefinition def;
    def.ammoTypeId = "   ";
    w->ConfigureWeapon(&def);
    EXPECT_EQ(w->AmmoTypeId(), "45ACP");
}

// Long random operation sequences in both modes: the invariants hold after every step, and a refused
// operation changes nothing.
TEST_F(WeaponStateTest, RandomSequencesKeepInvariants)
{
    // Pull is listed three times to make it three draws in eight, so that magazines do run dry.
    // Reset is left to the loop below.
    const std::vector<std::string> ops = {"Rack", "Pull", "Pull", "Pull", "Release", "Eject", "Discard", "Insert"};
    // The first loadout has a shot budget, the second counts its magazines and starts with a round
    // in the chamber.
    for (const Loadout& loadout : {Loadout{3, 4, 6, true, true, false}, Loadout{2, 3, 6, false, true, true}}) {
        // The fixed seed restarts for each loadout, so a reported step number can be reproduced.
        std::mt19937 rng(42);
        WeaponState& w = Make(loadout);
        for (int step = 0; step < 2000; ++step) {
            const std::string& op = ops[rng() % ops.size()];
            const Snapshot before = Take(w);
            const char result = Apply(w, op);
            const Snapshot after = Take(w);
            SCOPED_TRACE("step " + std::to_string(step) + " " + op);
            // Only 'n' is a refusal; a dry fire reports 'd' and may drop the hammer.
            if (result == 'n') {
                ASSERT_EQ(after, before) << "refusal changed the state";
            }
            ASSERT_TRUE(after.chamber == 0 || after.chamber == 1);
            // Rounds belong to the seated magazine, so without one the count must be zero.
            ASSERT_TRUE(after.hasMagazine || after.magazine == 0);
            ASSERT_GE(after.spares, 0);
            ASSERT_LE(after.magazine, w.magazineSize);
            // Under a shot budget swaps never use up spares, and the count can reach the budget
            // but not pass it.
            if (w.limitShotsPerRound) {
                ASSERT_EQ(after.spares, Max);
                ASSERT_LE(after.shotsFired, w.shotsPerRound);
            }
            // Starts over once there is nothing left to fire; otherwise the rest of the 2000 steps
            // would hardly exercise shots. With counted magazines it waits until the hammer is
            // down too, so the final dry fire on an empty gun is still reached.
            if (w.IsRoundComplete() || (!loadout.limit && after.spares == 0 && w.IsEmpty() && !after.hammerCocked))
                w.ResetWeapon();
        }
    }
}

} // namespace
} // namespace velkaro
