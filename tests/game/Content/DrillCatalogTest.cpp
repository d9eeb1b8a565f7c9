// The drills shipped as data assets: they load, a drill chooses its level, target, distance and shot
// budget without touching the ordinary rounds' rules, and its pass rule reads the shot list.
#include "support/TestWorld.h"

#include "Content/DrillCatalog.h"
#include "Content/GameConfig.h"
#include "Content/LevelCatalog.h"
#include "Content/RoundRules.h"
#include "History/DrillProgress.h"
#include "Session/RuntimeBootstrapState.h"
#include "Session/WeaponRoundRules.h"
#include "Training/ShotRecord.h"
#include "Weapons/WeaponState.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

namespace velkaro::test {
namespace {

using namespace RuntimeBootstrap;

// Resolves the catalogs from a default-built GameConfig instead of a loaded one. The config is a
// member because the resolvers take a pointer to it, and levels are resolved before targets, as in
// CatalogFixture.
class DrillCatalogTest : public ::testing::Test {
protected:
    DrillCatalogTest()
    {
        ResetState();
        ResolveLevelCatalog(&config);
        ResolveTargetCatalog(&config);
    }
    ~DrillCatalogTest() override
    {
        // Clears the drill even when a failed ASSERT left the test early, so it cannot carry over
        // into the next one.
        SetActiveDrill(nullptr);
        ResetState();
    }
    vk::test::TestWorld world;
    GameConfig config;
};

TEST_F(DrillCatalogTest, ShippedDrillsLoadAndSetUpTheirRound)
{
    for (const char* id : {"nra_slow_fire", "nra_timed_fire", "nra_rapid_fire"})
        ASSERT_TRUE(FindDrillById(id)) << id;
    // The id lookup ignores case: this finds the same drill as "nra_rapid_fire".
    const auto rapid = FindDrillById("NRA_Rapid_Fire");
    ASSERT_TRUE(rapid);
    EXPECT_EQ(rapid->shotCount, 5);
    EXPECT_FLOAT_EQ(rapid->parSeconds, 10);

    auto* weapon = world.scene().CreateObject("Gun")->AddComponent<WeaponState>();
    // Gives the baseline. Choosing a drill takes no weapon, so the rules are applied again after
    // each change before the shot count is read.
    ApplyLevelRoundRulesToWeaponState(weapon, nullptr, nullptr);
    EXPECT_EQ(weapon->ShotsRemaining(), 10) << "the level's own budget outside a drill";

    ASSERT_TRUE(SetActiveDrill(FindDrillById("nra_slow_fire")));
    // Drills state their distance in yards and the selection holds metres: 50 yd is 45.72 m, and
    // the 25 yd of the rapid drill below is 22.86 m.
    EXPECT_NEAR(state.selection.targetDistance, 50 * 0.9144f, 1e-4f);
    EXPECT_EQ(GetLevelTimeLimitSeconds(), 0.0f) << "a drill runs against its par, not a round timer";
    ASSERT_TRUE(SetActiveDrill(rapid));
    EXPECT_NEAR(state.selection.targetDistance, 25 * 0.9144f, 1e-4f);
    ApplyLevelRoundRulesToWeaponState(weapon, nullptr, nullptr);
    EXPECT_EQ(weapon->ShotsRemaining(), 5);
    EXPECT_EQ(GetMenuDrillLabel(*rapid), "Drill: NRA Rapid Fire (5 shots)");
    EXPECT_EQ(GetMenuDrillParLabel(*rapid), "Par 10 s");

    SetActiveDrill(nullptr);
    ApplyLevelRoundRulesToWeaponState(weapon, nullptr, nullptr);
    EXPECT_EQ(weapon->ShotsRemaining(), 10);

    // Works on a copy, so the catalog's own drill keeps its level. A drill whose level is not in
    // the catalog is refused and leaves no drill active.
    DrillDefinition elsewhere = *rapid;
    elsewhere.levelId = "no_such_level";
    EXPECT_FALSE(SetActiveDrill(std::make_shared<DrillDefinition>(elsewhere)));
    EXPECT_FALSE(GetActiveDrill());
}

TEST_F(DrillCatalogTest, PassRule)
{
    // To pass, a drill needs its total score, its full shot count, no shot after the par and no
    // shot under the minimum score. Each failing row breaks one of these and meets the others.
    DrillDefinition drill;
    drill.displayName = "Test Drill";
    drill.shotCount = 3;
    drill.parSeconds = 3;
    drill.passScore = 25;
    drill.allShotsWithinPar = true;
    // Marks the shot as resolved and on target, so the rows differ only in score and lateness.
    const auto shot = [](int score, bool late) {
        ShotRecord s;
        s.resolved = s.onTarget = true;
        s.score = score;
        s.afterPar = late;
        return s;
    };
    struct Case {
        const char* name;
        int score;
        std::vector<ShotRecord> shots;
        int minimumShotScore;
        // The total is passed in separately and need not equal the sum of the shots. "too few
        // shots" passes 30 with two tens, so the score is met and the count of 2 against 3 is what
        // fails. "low score" is 3 x 8 = 24, one short. In the last row 10 + 10 + 8 = 28 is enough,
        // but the 8 is under the minimum of 9.
        std::string line;
    } cases[] = {
        {"clean", 27, {shot(9, false), shot(9, false), shot(9, false)}, 0, "Test Drill: PASS (27, 25 to pass, all 3 shots in 3.00 s)"},
        {"low score", 24, {shot(8, false), shot(8, false), shot(8, false)}, 0, "Test Drill: FAIL (24, 25 to pass, all 3 shots in 3.00 s)"},
        {"late shot", 27, {shot(9, false), shot(9, false), shot(9, true)}, 0, "Test Drill: FAIL (27, 25 to pass, 1 after the par of 3.00 s)"},
        {"too few shots", 30, {shot(10, false), shot(10, false)}, 0, "Test Drill: FAIL (30, 25 to pass, all 2 shots in 3.00 s)"},
        {"a shot under the minimum", 28, {shot(10, false), shot(10, false), shot(8, false)}, 9,
         "Test Drill: FAIL (28, 25 to pass, all 3 shots in 3.00 s)"},
    };
    for (const Case& c : cases) {
        drill.minimumShotScore = c.minimumShotScore;
        EXPECT_EQ(BuildDrillResultLine(drill, c.score, c.shots), c.line) << c.name;
    }
}

} // namespace
} // namespace velkaro::test
