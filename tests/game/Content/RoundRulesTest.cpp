/*
 * Checks how the active level's raw numbers become the distances, target counts, shot budgets and
 * timers that a round uses. A helper makes a level of a chosen mode active; tests then edit its
 * fields and read the rules back through functions that look up the active level. Choices kept for
 * the player pass through the shared state and the settings store, and out-of-range values are
 * clamped, not rejected. The mode matters as much as the numbers: a target count of 0 becomes 1
 * for bullseye but 4 for plinking.
 */
#include "CatalogFixture.h"

#include "Content/RoundRules.h"
#include "Content/TimeProfiles.h"
#include "Content/WeaponDefinition.h"
#include "Session/WeaponRoundRules.h"
#include "Weapons/WeaponState.h"

namespace velkaro::test {
namespace {

using namespace RuntimeBootstrap;

class RoundRulesTest : public CatalogFixture {
protected:
    RoundRulesTest() { ResolveShippedCatalogs(); }

    // Levels of earlier cases stay in the list but are no longer active. The caller gets the very
    // object that is active, so fields set after this call still reach the rules.
    std::shared_ptr<RangeLevelDefinition> UseLevel(LevelGameMode mode)
    {
        auto level = std::make_shared<RangeLevelDefinition>();
        level->gameMode = mode;
        state.catalog.availableLevels.push_back(level);
        SetActiveLevelDefinition(level);
        return level;
    }
};

TEST_F(RoundRulesTest, DistanceAndTargetCountRangesComeFromTheLevel)
{
    // The first six numbers are what the level holds, the last six what the getters must return,
    // in the same order.
    struct Case {
        const char* name;
        LevelGameMode mode;
        int minD, maxD, defD, minT, maxT, defT;
        int expMinD, expMaxD, expDefD, expMinT, expMaxT, expDefT;
    };
    constexpr auto B = LevelGameMode::Bullseye;
    constexpr auto P = LevelGameMode::TimedPlinking;
    // The minimum is settled first, then the maximum is kept at or above it, then the default is
    // pulled between the two. In the second row 3 becomes 5, the maximum of 2 rises to 5, and the
    // default of 1 follows to 5. Plinking also holds both ends of the target count within 4 to 9,
    // so 12 to 20 collapses to 9 to 9.
    const Case cases[] = {
        {"defaults", B, 10, 50, 25, 5, 10, 7, 10, 50, 25, 5, 10, 7},
        {"3 yd minimum reads 5, a maximum below it is raised", B, 3, 2, 1, 5, 10, 7, 5, 5, 5, 5, 10, 7},
        {"default beyond the maximum", B, 10, 50, 80, 5, 10, 70, 10, 50, 50, 5, 10, 10},
        {"bullseye counts of 0", B, 10, 50, 25, 0, 0, 0, 10, 50, 25, 1, 1, 1},
        {"plinking counts 2 to 12 read 4 to 9", P, 10, 50, 25, 2, 12, 7, 10, 50, 25, 4, 9, 7},
        {"plinking counts of 0", P, 10, 50, 25, 0, 0, 0, 10, 50, 25, 4, 4, 4},
        {"plinking minimum above 9", P, 10, 50, 25, 12, 20, 15, 10, 50, 25, 9, 9, 9},
    };
    for (const Case& c : cases) {
        auto level = UseLevel(c.mode);
        level->minimumDistanceYards = c.minD;
        level->maximumDistanceYards = c.maxD;
        level->defaultDistanceYards = c.defD;
        level->minimumTargetCount = c.minT;
        level->maximumTargetCount = c.maxT;
        level->defaultTargetCount = c.defT;
        EXPECT_EQ(GetLevelMinimumDistanceYards(), c.expMinD) << c.name;
        EXPECT_EQ(GetLevelMaximumDistanceYards(), c.expMaxD) << c.name;
        EXPECT_EQ(GetLevelDefaultDistanceYards(), c.expDefD) << c.name;
        EXPECT_EQ(GetLevelMinimumTargetCount(), c.expMinT) << c.name;
        EXPECT_EQ(GetLevelMaximumTargetCount(), c.expMaxT) << c.name;
        EXPECT_EQ(GetLevelDefaultTargetCount(), c.expDefT) << c.name;
    }
}

TEST_F(RoundRulesTest, LocksAndShotBudget)
{
    auto bullseye = UseLevel(LevelGameMode::Bullseye);
    bullseye->lockDistanceToDefault = bullseye->lockTargetCount = bullseye->lockTargetSelection = true;
    // A round must have at least one shot, so a level that holds 0 reads as 1.
    bullseye->shotsPerRound = 0;
    EXPECT_TRUE(IsDistanceSelectionLockedByLevel());
    EXPECT_TRUE(IsTargetCountSelectionLockedByLevel());
    EXPECT_TRUE(IsTargetSelectionLockedByLevel());
    EXPECT_EQ(GetLevelShotsPerRound(), 1);

    auto plinking = UseLevel(LevelGameMode::TimedPlinking);
    // The lock is set on purpose: for this mode the getter has to ignore it, while the shot count
    // is still taken from the level.
    plinking->lockTargetSelection = true;
    plinking->shotsPerRound = 15;
    EXPECT_FALSE(IsTargetSelectionLockedByLevel()) << "a plinking course is always the player's choice";
    EXPECT_EQ(GetLevelShotsPerRound(), 15);
}

TEST_F(RoundRulesTest, PlinkingTargetCountFollowsTheCourseAndIsStoredWithinRange)
{
    auto level = UseLevel(LevelGameMode::TimedPlinking);
    level->minimumTargetCount = 2;
    level->maximumTargetCount = 12;
    // The level's own default count is left alone here, and the result of 5 lies inside the
    // clamped range of 4 to 9.
    ApplyLevelTargetCountDefaults();
    EXPECT_EQ(state.selection.activePlinkingTargetCount, 5) << "the default course";
    struct Case {
        int count, stored;
    };
    // The count is clamped when it is saved, against the same 4 to 9 range: 12 is stored as 9, 2
    // as 4, and 6 stays as it is.
    for (const Case c : {Case{12, 9}, Case{2, 4}, Case{6, 6}}) {
        state.selection.activePlinkingTargetCount = c.count;
        SaveLastPlinkingTargetCount();
        EXPECT_EQ(settings().GetInt("gyro.menu.last_plinking_target_count"), c.stored) << c.count;
    }
    // Switching to bullseye must not leave the last plinking count of 6 behind.
    UseLevel(LevelGameMode::Bullseye);
    ApplyLevelTargetCountDefaults();
    EXPECT_EQ(state.selection.activePlinkingTargetCount, 1);
}

TEST_F(RoundRulesTest, WeaponStateGetsTheRoundsShotBudget)
{
    struct Case {
        const char* name;
        LevelGameMode mode;
        bool calibration;
        int levelShots;
        int weaponShots; // -1: no weapon definition
        int shots;
        bool limit;
    };
    constexpr auto B = LevelGameMode::Bullseye;
    constexpr auto P = LevelGameMode::TimedPlinking;
    // Plinking multiplies the weapon's shots per round by eight and applies a floor: 8 x 7 = 56
    // becomes 60, while 8 x 15 = 120 stands. With no definition the result is 480, which is 8 x
    // 60. Calibration overrides the bullseye rule, so the level's 10 shots are dropped for 8 x 10
    // = 80 without a limit.
    const Case cases[] = {
        {"bullseye: the level's shots, limited", B, false, 10, 7, 10, true},
        {"bullseye with no shots", B, false, 0, 7, 1, true},
        {"plinking: eight magazines' worth, at least 60", P, false, 10, 7, 60, false},
        {"plinking with a large magazine", P, false, 10, 15, 120, false},
        {"plinking without a weapon definition", P, false, 10, -1, 480, false},
        {"calibration on a bullseye level", B, true, 10, 10, 80, false},
    };
    // One weapon state serves all the cases, so each call has to overwrite both the budget and the
    // limit flag left by the case before.
    vk::SceneObject* holder = world.scene().CreateObject("Weapon");
    WeaponState* weaponState = holder->AddComponent<WeaponState>();
    for (const Case& c : cases) {
        auto level = UseLevel(c.mode);
        level->shotsPerRound = c.levelShots;
        state.selection.debugSightAdjustActive = c.calibration;
        WeaponDefinition weapon;
        weapon.shotsPerRound = c.weaponShots;
        ApplyLevelRoundRulesToWeaponState(weaponState, nullptr, c.weaponShots < 0 ? nullptr : &weapon);
        EXPECT_EQ(weaponState->shotsPerRound, c.shots) << c.name;
        EXPECT_EQ(weaponState->limitShotsPerRound, c.limit) << c.name;
    }
    ApplyLevelRoundRulesToWeaponState(nullptr, nullptr, nullptr); // nothing to configure, nothing happens
}

TEST(FormatTimeProfileLabel, ShowsWholeSecondsOrNoTimer)
{
    struct Case {
        RoundTimeProfile profile;
        const char* label;
    };
    // Labels are trimmed, and a blank one reads "No timer". Durations are rounded to whole seconds
    // with halves going to the even number, so 2.5 shows 2s and 3.5 shows 4s. Zero, negative and
    // very short durations count as no timer.
    const Case cases[] = {
        {{"slow_fire", "Slow Fire", 0}, "Slow Fire (No timer)"},
        {{"rapid_fire", " Rapid Fire ", 40}, "Rapid Fire (40s)"},
        {{"x", "Blink", 0.05f}, "Blink (No timer)"},
        {{"x", "Half", 2.5f}, "Half (2s)"},
        {{"x", "Half", 3.5f}, "Half (4s)"},
        {{"x", "  ", 20}, "No timer (20s)"},
        {{"x", "", -5}, "No timer (No timer)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RuntimeBootstrap::FormatTimeProfileLabel(c.profile), c.label) << c.profile.label << " " << c.profile.durationSeconds;
}

TEST_F(RoundRulesTest, TimeProfilesPerKindOfLevel)
{
    const std::vector<std::string> expected = {"Slow Fire (No timer)", "Rapid Fire (40s)", "Pro (10s)",
                                               "Leisure (No timer)", "Drill (60s)", "Fast Action (20s)"};
    std::vector<std::string> labels;
    for (const auto& p : BullseyeTimeProfiles)
        labels.push_back(FormatTimeProfileLabel(p));
    for (const auto& p : PlinkingTimeProfiles)
        labels.push_back(FormatTimeProfileLabel(p));
    EXPECT_EQ(labels, expected);

    UseLevel(LevelGameMode::Bullseye);
    EXPECT_EQ(GetActiveTimeProfile().id, "slow_fire");
    EXPECT_FLOAT_EQ(GetLevelTimeLimitSeconds(), 0);
    // The table has three entries, so index 7 ends at 2. The clamped index is what gets stored,
    // not the 7 that was asked for.
    SetSelectedTimeProfileIndexForLevel(7);
    EXPECT_EQ(GetActiveTimeProfile().id, "pro") << "clamped into the table";
    EXPECT_EQ(settings().GetInt("gyro.round_time_profile.bullseye", -1), 2);
    EXPECT_FLOAT_EQ(GetLevelTimeLimitSeconds(), 10);

    auto plinking = UseLevel(LevelGameMode::TimedPlinking);
    EXPECT_EQ(GetActiveTimeProfile().id, "drill");
    SetSelectedTimeProfileIndexForLevel(-1, plinking.get());
    EXPECT_EQ(GetActiveTimeProfile().id, "leisure");
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(settings().GetInt("gyro.round_time_profile.plinking", -1), 0);
    EXPECT_EQ(state.selection.selectedBullseyeTimeProfileIndex, 2) << "each kind of level keeps its own choice";
}

TEST_F(RoundRulesTest, StoredProfileIndicesAreClamped)
{
    struct Case {
        int bullseye, plinking, expectedBullseye, expectedPlinking;
    };
    // Each index is clamped to 0 to 2 by itself: in the second case 7 becomes 2 while -3 becomes
    // 0.
    for (const Case c : {Case{1, 2, 1, 2}, Case{7, -3, 2, 0}, Case{-1, 99, 0, 2}}) {
        settings().SetInt("gyro.round_time_profile.bullseye", c.bullseye);
        settings().SetInt("gyro.round_time_profile.plinking", c.plinking);
        LoadTimeProfilePreferences();
        EXPECT_EQ(state.selection.selectedBullseyeTimeProfileIndex, c.expectedBullseye) << c.bullseye;
        EXPECT_EQ(state.selection.selectedPlinkingTimeProfileIndex, c.expectedPlinking) << c.plinking;
    }
}

} // namespace
} // namespace velkaro::test
