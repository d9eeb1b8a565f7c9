/*
 * Covers the path from config, assets and stored settings to the level, target, distance and time
 * profile in play. Most tests resolve levels first and targets second into the shared
 * RuntimeBootstrap state, then change the selection and read it back through the getters.
 * Selection steps depend on what is already active, so the order of calls within a test matters.
 * Stored settings are written before the restore step that reads them.
 */
#include "CatalogFixture.h"

#include "Content/BuiltInTargets.h"
#include "Content/CatalogConstants.h"
#include "Content/PlinkingSelection.h"
#include "Content/RoundRules.h"

#include <unistd.h>

namespace velkaro::test {
namespace {

using namespace RuntimeBootstrap;

class LevelCatalogTest : public CatalogFixture {};

// The order in which a plinking level offers its plates, which differs from the order in which
// absent plates are added to the catalog. The strings come from inline constants defined earlier
// in this translation unit through the header, so they are initialised before this list copies
// them.
const std::vector<std::string> MenuOrder = {Hostage, TexasStar, Spinning, PlateRack, DuelTree, Popper, Steel66, Steel10};

TEST_F(LevelCatalogTest, WithoutAnyAssetTheBuiltInCatalogsArePlayable)
{
    // An existing but empty root, named with the process id so that parallel test processes do not
    // share it. With null configs as well, everything checked below has to come from built-in
    // values.
    const auto empty = std::filesystem::temp_directory_path() / ("velkaro-no-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    world.engine().resources().SetRoot(empty);
    ResolveLevelCatalog(nullptr);
    ResolveTargetCatalog(nullptr);
    // The folder can go before the checks, because the catalogs are already in memory.
    std::filesystem::remove_all(empty);

    ASSERT_EQ(state.catalog.availableLevels.size(), 1u);
    const RangeLevelDefinition& level = *GetActiveLevelDefinition();
    EXPECT_EQ(level.levelId, "indoor_range");
    EXPECT_EQ(level.displayName, "Indoor Range - Bullseye 10 shots");
    EXPECT_EQ(level.allowedTargetIds, (std::vector<std::string>{"b6"}));
    EXPECT_EQ(level.minimumTargetCount, 4);
    EXPECT_EQ(level.maximumTargetCount, 9);
    // The three fallback targets, then the missing plinking plates in the order they are ensured.
    EXPECT_EQ(TargetIds(state.catalog.availableTargets),
              (std::vector<std::string>{"b6", "plinking_steel", "watermelon", Popper, DuelTree, Steel66, PlateRack, Hostage,
                                        Steel10, Spinning, TexasStar}));
    const TargetDefinition& melon = *FindTargetDefinitionById("watermelon");
    EXPECT_FALSE(melon.keepTargetOnHit);
    EXPECT_TRUE(melon.explodeOnHit);
    EXPECT_FLOAT_EQ(melon.explosionScale, 0.75f);
    EXPECT_EQ(melon.visualStyle, TargetVisualStyle::Watermelon);
    EXPECT_EQ(GetActiveTargetDefinition()->targetId, "b6");
    EXPECT_EQ(state.selection.activePlinkingTargetCount, 1) << "a bullseye level plays one target";
}

// The shipped config supplies both lists, so the order is compared as well as the content. The two
// plinking entries "plinking_steel" and "watermelon" come after the eight menu plates, and "b8p"
// is present here though the built-in fallback has none.
TEST_F(LevelCatalogTest, ShippedCatalogsKeepTheConfigOrder)
{
    ResolveShippedCatalogs();
    ASSERT_EQ(state.catalog.availableLevels.size(), 3u);
    EXPECT_EQ(state.catalog.availableLevels[0]->levelId, "indoor_range");
    EXPECT_EQ(state.catalog.availableLevels[1]->levelId, "indoor_range_plinking");
    EXPECT_EQ(state.catalog.availableLevels[1]->gameMode, LevelGameMode::TimedPlinking);
    EXPECT_EQ(state.catalog.availableLevels[2]->levelId, "indoor_range_watermelon");
    EXPECT_EQ(state.catalog.availableLevels[2]->gameMode, LevelGameMode::Bullseye);
    EXPECT_EQ(TargetIds(state.catalog.availableTargets),
              (std::vector<std::string>{"b6", "b8p", Hostage, TexasStar, Spinning, PlateRack, DuelTree, Popper, Steel66, Steel10,
                                        "plinking_steel", "watermelon"}));
    EXPECT_EQ(GetActiveLevelDefinition(), state.catalog.availableLevels[0]);
    EXPECT_EQ(GetActiveTargetDefinition()->targetId, "b6");
    // Compares pointers, so a separate built-in b8p with equal values would not pass.
    EXPECT_EQ(GetCalibrationTargetDefinition(), state.catalog.availableTargets[1]) << "the asset's b8p is the calibration target";
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(LevelCatalogTest, AssetsNamingBuiltInIdsGetTheBuiltInValues)
{
    // The padded, upper-case id checks that ids are trimmed and case-folded before matching. The
    // result list reads "b6" and "plinking_popper", so the stored ids are rewritten in that form
    // too.
    auto customB6 = std::make_shared<TargetDefinition>();
    customB6->targetId = " B6 ";
    customB6->displayName = "Homemade";
    customB6->flatScore = 3;
    customB6->ringScores = {1};
    auto popper = std::make_shared<TargetDefinition>();
    popper->targetId = "Plinking_Popper";
    popper->flatScore = 999;
    popper->reactiveRadiusMeters = 0.01f;
    popper->showImpactMarks = true;
    popper->visualColor = vk::Color(1, 0, 0, 1);
    auto plate = std::make_shared<TargetDefinition>();
    plate->targetId = "club_plate";
    plate->flatScore = 7;

    GameConfig config;
    // popper is listed twice to check that a repeated definition gives one entry. That leaves
    // three, and seven absent plates bring the catalog to ten.
    config.targetDefinitions = {customB6, popper, plate, popper};
    ResolveLevelCatalog(nullptr);
    ResolveTargetCatalog(&config);

    EXPECT_EQ(TargetIds(state.catalog.availableTargets),
              (std::vector<std::string>{"b6", Popper, "club_plate", DuelTree, Steel66, PlateRack, Hostage, Steel10, Spinning,
                                        TexasStar}))
        << "the same definition twice is one entry; missing plates are appended";
    // The built-in values are written into the definitions the config holds, not into copies, so
    // the test's own pointers show the change.
    EXPECT_EQ(customB6->displayName, "B6 Bullseye");
    EXPECT_EQ(customB6->flatScore, 10);
    EXPECT_EQ(customB6->ringScores, BuildBullseyeRingScores());
    EXPECT_EQ(popper->displayName, "Popper");
    EXPECT_EQ(popper->flatScore, 25);
    EXPECT_FLOAT_EQ(popper->reactiveRadiusMeters, 0.12f);
    EXPECT_FALSE(popper->showImpactMarks);
    EXPECT_EQ(popper->scoringMode, TargetScoringMode::FlatPoints);
    EXPECT_EQ(popper->visualColor, vk::Color(1, 0, 0, 1)) << "an asset's colour is its own";
    EXPECT_EQ(plate->flatScore, 7) << "other assets are left as they are";
    // As with levels, the id that became active is written back to the config.
    EXPECT_EQ(config.selectedTargetId, "b6");
}

TEST_F(LevelCatalogTest, ConfiguredLevelIdSelectsTheActiveLevel)
{
    struct Case {
        const char* selected;
        const char* active;
    };
    // The rows cover an id needing trimming and case folding, an unknown id and an empty one. The
    // last two fall back to the first level.
    for (const Case c : {Case{" INDOOR_RANGE_PLINKING ", "indoor_range_plinking"}, Case{"nothing", "indoor_range"},
                         Case{"", "indoor_range"}}) {
        auto config = GameConfig::Load();
        config->selectedLevelId = c.selected;
        // Clears the level chosen by the previous row. The config is held by this loop, so the
        // reset does not release it.
        ResetState();
        ResolveLevelCatalog(config.get());
        EXPECT_EQ(GetActiveLevelDefinition()->levelId, c.active) << c.selected;
        EXPECT_EQ(config->selectedLevelId, c.active) << "the active id is written back";
        EXPECT_FALSE(settings().HasKey("gyro.menu.last_level_id")) << "resolving stores nothing";
    }
}

TEST_F(LevelCatalogTest, CyclingLevelsWrapsStoresAndRealignsTheTarget)
{
    // Walks the three shipped levels as a ring: +1 goes from index 0 to 1, 2 and back to 0, then
    // -2 goes from 0 to -2, which wraps to 1. Every successful step also has to update the stored
    // setting, the config's selected id, the target and the target count.
    ResolveShippedCatalogs();
    // A step of zero is refused rather than reported as a selection of the same level.
    EXPECT_FALSE(TrySelectActiveLevelRelative(0));

    ASSERT_TRUE(TrySelectActiveLevelRelative(1));
    EXPECT_EQ(GetActiveLevelDefinition()->levelId, "indoor_range_plinking");
    EXPECT_EQ(settings().GetString("gyro.menu.last_level_id"), "indoor_range_plinking");
    EXPECT_EQ(state.catalog.activeConfig->selectedLevelId, "indoor_range_plinking");
    EXPECT_EQ(GetActiveTargetDefinition()->targetId, Hostage) << "the first plate of the default course";
    // The plinking level brings its course's count of five. The levels after it go back to one
    // target, so the count must not survive a level change.
    EXPECT_EQ(state.selection.activePlinkingTargetCount, 5);

    ASSERT_TRUE(TrySelectActiveLevelRelative(1));
    EXPECT_EQ(GetActiveLevelDefinition()->levelId, "indoor_range_watermelon");
    EXPECT_EQ(GetActiveTargetDefinition()->targetId, "watermelon") << "the level's one reactive target";
    EXPECT_EQ(state.selection.activePlinkingTargetCount, 1);

    ASSERT_TRUE(TrySelectActiveLevelRelative(1));
    EXPECT_EQ(GetActiveLevelDefinition()->levelId, "indoor_range");
    EXPECT_EQ(GetActiveTargetDefinition()->targetId, "b6");
    EXPECT_EQ(state.selection.activePlinkingTargetCount, 1);

    ASSERT_TRUE(TrySelectActiveLevelRelative(-2));
    EXPECT_EQ(GetActiveLevelDefinition()->levelId, "indoor_range_plinking");

    // Keeps just the first level, although the active one was at index 1. The step is still
    // refused, since the length of the list decides.
    state.catalog.availableLevels.resize(1);
    EXPECT_FALSE(TrySelectActiveLevelRelative(1)) << "one level leaves nothing to cycle";
}

TEST_F(LevelCatalogTest, CyclingTargetsFollowsTheLevelsOptions)
{
    ResolveShippedCatalogs();
    EXPECT_EQ(TargetIds(GetTargetOptionsForActiveLevel()), (std::vector<std::string>{"b6"}));
    EXPECT_FALSE(TrySelectActiveTargetRelative(1)) << "a bullseye level offers only the B6";

    ActivateLevel("indoor_range_plinking");
    // Changes the definition held by the catalog, not a copy; the fixture drops it when it resets
    // the state.
    state.selection.activeLevelDefinition->lockTargetSelection = true; // ignored on a plinking level
    EXPECT_EQ(TargetIds(GetTargetOptionsForActiveLevel()), MenuOrder);
    SetActiveTargetDefinition(FindTargetDefinitionById(Hostage));
    struct Step {
        int delta;
        std::string expected;
    };
    // Steps build on each other over the eight plates. From index 0, +1 gives 1; -2 gives -1,
    // which wraps to 7; +8 is a full circle back to 7 and still counts as a success; +1 wraps to
    // 0.
    for (const Step& s : {Step{1, TexasStar}, Step{-2, Steel10}, Step{8, Steel10}, Step{1, Hostage}}) {
        ASSERT_TRUE(TrySelectActiveTargetRelative(s.delta));
        EXPECT_EQ(GetActiveTargetDefinition()->targetId, s.expected) << "delta " << s.delta;
    }
    EXPECT_FALSE(TrySelectActiveTargetRelative(0));
    // The watermelon is not among the options, so it stands at index 0 for the step, and +3 lands
    // on index 3, the plate rack.
    SetActiveTargetDefinition(FindTargetDefinitionById("watermelon"));
    ASSERT_TRUE(TrySelectActiveTargetRelative(3));
    EXPECT_EQ(GetActiveTargetDefinition()->targetId, PlateRack) << "from outside the options, delta counts from the first";
}

TEST_F(LevelCatalogTest, PlinkingOptionsSkipMissingPlates)
{
    ResolveShippedCatalogs();
    // Removes two plates after the catalogs were resolved. Asking for the options must not add
    // them back, and the six that remain keep their menu order.
    std::erase_if(state.catalog.availableTargets, [](const auto& t) { return t->targetId == TexasStar || t->targetId == Steel66; });
    EXPECT_EQ(TargetIds(GetTimedPlinkingTargetOptions()),
              (std::vector<std::string>{Hostage, Spinning, PlateRack, DuelTree, Popper, Steel10}));
}

TEST_F(LevelCatalogTest, GameplayTargetDependsOnModeAndLevel)
{
    ResolveShippedCatalogs();
    // A calibration round chosen is shot at the calibration target; only once it runs does its level
    // stop counting as a course.
    struct Case {
        bool calibration, roundRunning;
        const char* level;
        const char* target;
        bool timedPlinking;
    };
    const Case cases[] = {
        {false, false, "indoor_range", "b6", false},
        {false, true, "indoor_range_plinking", "plinking_hostage_steel", true},
        {true, false, "indoor_range_plinking", "b8p", true},
        {true, true, "indoor_range_plinking", "b8p", false},
        {true, true, "indoor_range", "b8p", false},
    };
    for (const Case& c : cases) {
        ActivateLevel(c.level);
        // Switching the level is followed by this step so that the active target belongs to the
        // new level; rows without calibration then expect that target.
        AlignActiveTargetWithLevel();
        SelectCalibrationRound(c.calibration);
        // A round counts as running only together with calibration, so the second row amounts to a
        // plain plinking round despite its roundRunning flag.
        SetCalibrationRoundRunning(c.calibration && c.roundRunning);
        EXPECT_EQ(GetResolvedGameplayTargetDefinition()->targetId, c.target) << c.level << " calibration " << c.calibration;
        EXPECT_EQ(IsTimedPlinkingLevel(), c.timedPlinking) << c.level << " calibration " << c.calibration;
        // The loop does not reset the state between rows, so both calibration flags are cleared by
        // hand.
        SelectCalibrationRound(false);
        SetCalibrationRoundRunning(false);
    }
}

TEST_F(LevelCatalogTest, RestoresTheStoredLevel)
{
    struct Case {
        const char* stored;
        const char* level;
        const char* target;
    };
    const Case cases[] = {
        {" Indoor_Range_Plinking ", "indoor_range_plinking", "plinking_hostage_steel"},
        {"retired_level", "indoor_range", "b6"},
        {"   ", "indoor_range", "b6"},
    };
    // ResetState clears the runtime selection, while the setting is overwritten by each row.
    // Restoring comes after resolving because the stored id is looked up among the available
    // levels, trimmed and without regard to case. An unknown or blank id leaves the first level
    // active.
    for (const Case& c : cases) {
        ResetState();
        settings().SetString("gyro.menu.last_level_id", c.stored);
        ResolveShippedCatalogs();
        RestoreLastMenuSelections();
        EXPECT_EQ(GetActiveLevelDefinition()->levelId, c.level) << c.stored;
        EXPECT_EQ(GetActiveTargetDefinition()->targetId, c.target) << c.stored;
    }
}

TEST_F(LevelCatalogTest, StoredPlinkingTargetCountGivesWayToTheCourse)
{
    // The course decides the count; a stored count only stands in until the level's rules run.
    settings().SetString("gyro.menu.last_level_id", "indoor_range_plinking");
    settings().SetInt("gyro.menu.last_plinking_target_count", 3);
    // The selected plates are stored as ids joined by "|". Two are listed here, so the count
    // becomes 2 and the stored 3 loses.
    settings().SetString("gyro.plinking.selected_targets", Popper + "|" + Steel66);
    ResolveShippedCatalogs();
    RestoreLastMenuSelections();
    EXPECT_EQ(state.selection.activePlinkingTargetCount, 2);
}

TEST_F(LevelCatalogTest, DistanceIsRoundedToWholeYardsThenClamped)
{
    ResolveShippedCatalogs();
    auto level = std::make_shared<RangeLevelDefinition>();
    level->minimumDistanceYards = 3; // treated as 5
    level->maximumDistanceYards = 50;
    level->defaultDistanceYards = 25;
    // The state shares this object, so the edits to level further down take effect without
    // selecting it again.
    state.catalog.availableLevels.push_back(level);
    SetActiveLevelDefinition(level);
    struct Case {
        float storedYards;
        int yards;
    };
    // Rounding comes first and ties go to the even yard: 7.5 becomes 8 and 6.5 becomes 6. A result
    // of zero or less means no stored distance and gives the default, so 0.4 rounds to 0 and
    // yields 25. What remains is clamped: 4.4 rounds to 4 and is raised to 5, and 80 is lowered to
    // 50.
    const Case cases[] = {{7.5f, 8}, {6.5f, 6}, {0, 25}, {-3, 25}, {0.4f, 25}, {4.4f, 5}, {49.5f, 50}, {50.5f, 50}, {80, 50}};
    for (const Case& c : cases) {
        state.selection.targetDistance = c.storedYards * YardToMeters;
        ApplyLevelDistanceDefaults();
        EXPECT_FLOAT_EQ(state.selection.targetDistance, c.yards * YardToMeters) << c.storedYards << " yd";
    }

    level->lockDistanceToDefault = true;
    state.selection.targetDistance = 7.5f * YardToMeters;
    ApplyLevelDistanceDefaults();
    EXPECT_FLOAT_EQ(state.selection.targetDistance, 25 * YardToMeters) << "a locked level always plays its default";

    level->lockDistanceToDefault = false;
    level->minimumDistanceYards = 20;
    // With the maximum raised, the range is 20 to 20, so the stored 7.5 yd rounds to 8 and ends at
    // 20.
    level->maximumDistanceYards = 10; // raised to the minimum
    state.selection.targetDistance = 7.5f * YardToMeters;
    ApplyLevelDistanceDefaults();
    EXPECT_FLOAT_EQ(state.selection.targetDistance, 20 * YardToMeters);
}

TEST_F(LevelCatalogTest, StartUpPicksTheDefaultDistanceAndProfiles)
{
    // First start, nothing stored: the composition's own start-up steps.
    ResolveShippedCatalogs();
    LoadTimeProfilePreferences();
    RestoreLastMenuSelections();
    ApplyLevelDistanceDefaults();
    EXPECT_FLOAT_EQ(state.selection.targetDistance, 25 * YardToMeters);
    EXPECT_EQ(FormatTimeProfileLabel(GetActiveTimeProfile()), "Slow Fire (No timer)");
    // Switching the level alone changes which time profile is active; the preferences are not
    // loaded again.
    ActivateLevel("indoor_range_plinking");
    EXPECT_EQ(FormatTimeProfileLabel(GetActiveTimeProfile()), "Drill (60s)");
}

} // namespace
} // namespace velkaro::test
