// velkaro-sim --rules, run as a built program for every level the game ships.
#include "SimProcess.h"
#include "support/TestWorld.h"

#include "Content/GameConfig.h"
#include "Content/LevelCatalog.h"
#include "Session/RuntimeBootstrapState.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

// Starts the simulator with --rules once per set of arguments and checks the round it derives,
// printed as one JSON line. The first test loads the shipped levels in this process and uses their
// definitions as the expected values for the separate process. The others pass choices that are
// refused, valid or malformed, and tell them apart by exit code and stderr: 0 with a note, 0 with
// nothing, or 2. No run depends on an earlier one.
struct RulesRun {
    int exitCode = -1;
    nlohmann::json round; // the one stdout line
    std::string stderrText;
};

// Arguments here are fixed words of this test, so no shell quoting is needed.
RulesRun RunRules(const std::string& arguments)
{
    const e2e::SimProcess process = e2e::SimProcess::Run("--rules " + arguments);
    RulesRun run;
    run.exitCode = process.exitCode;
    // With no output the round becomes a discarded value, the same kind a line that is not JSON
    // parses to, so is_object() rejects both and front() is never called on an empty vector.
    run.round = process.lines.empty() ? nlohmann::json(nlohmann::json::value_t::discarded) : process.lines.front();
    run.stderrText = process.stderrText;
    return run;
}

TEST(RulesCommand, PrintsTheDerivedRoundForEveryShippedLevel)
{
    // Declared outside the block because the shared pointers must keep the definitions alive after
    // the state is reset and the world is gone.
    std::vector<std::shared_ptr<RangeLevelDefinition>> levels;
    {
        vk::test::TestWorld world;
        RuntimeBootstrap::ResetState();
        auto config = GameConfig::Load();
        ASSERT_TRUE(config);
        RuntimeBootstrap::ResolveLevelCatalog(config.get());
        levels = RuntimeBootstrap::state.catalog.availableLevels;
        RuntimeBootstrap::ResetState();
    }
    // Without this count an empty catalog would skip the loop and pass.
    ASSERT_EQ(levels.size(), 3u);
    for (const auto& level : levels) {
        const RulesRun run = RunRules("--level " + level->levelId);
        ASSERT_EQ(run.exitCode, 0) << level->levelId << run.stderrText;
        ASSERT_TRUE(run.round.is_object()) << level->levelId;
        EXPECT_TRUE(run.stderrText.empty()) << run.stderrText;
        const nlohmann::json& r = run.round;
        EXPECT_EQ(r["levelId"], level->levelId);
        EXPECT_EQ(r["distanceYards"], level->defaultDistanceYards);
        if (level->gameMode == LevelGameMode::TimedPlinking) {
            EXPECT_EQ(r["gameMode"], "TimedPlinking");
            EXPECT_EQ(r["limitShots"], false);
            EXPECT_GE(r["shotsPerRound"].get<int>(), 60);
            EXPECT_EQ(r["timeProfileLabel"], "Drill (60s)");
            EXPECT_EQ(r["timeLimitSeconds"], 60.0);
            EXPECT_EQ(r["targetCount"], 5);
            EXPECT_EQ(r["plinkingTargetIds"].size(), 5u);
            // JSON arrays compare element by element, so the order of the back row counts too.
            EXPECT_EQ(r["backRowTargetIds"], (nlohmann::json{"plinking_plate_rack", "plinking_duel_tree"}));
            EXPECT_EQ(r["targetId"], level->defaultTargetId);
        } else {
            EXPECT_EQ(r["gameMode"], "Bullseye");
            EXPECT_EQ(r["limitShots"], true);
            EXPECT_EQ(r["shotsPerRound"], level->shotsPerRound);
            EXPECT_EQ(r["timeProfileLabel"], "Slow Fire (No timer)");
            EXPECT_EQ(r["timeLimitSeconds"], 0.0);
            EXPECT_EQ(r["targetId"], level->levelId == "indoor_range_watermelon" ? "watermelon" : "b6");
            EXPECT_EQ(r["targetCount"], 1);
            EXPECT_TRUE(r["plinkingTargetIds"].empty());
        }
    }
}

TEST(RulesCommand, ChoicesTheGameWouldRefuseFallBackAndSaySo)
{
    struct Case {
        const char* arguments;
        const char* key;
        nlohmann::json value;
        const char* note; // on stderr
    };
    // Cases that name no level run on the default one, which is not a plinking level: there a
    // plinking count of 3 still gives 1 target, while 8 on the plinking level comes down to 5.
    const Case cases[] = {
        {"--level retired", "levelId", "indoor_range", "Unknown level 'retired'"},
        {"--target plinking_popper", "targetId", "b6", "does not offer target 'plinking_popper'"},
        {"--distance-yards 70", "distanceYards", 50, "plays as 50 yd"},
        {"--time-profile 5", "timeProfileLabel", "Pro (10s)", "No time profile 5"},
        {"--level indoor_range_plinking --plinking-count 8", "targetCount", 5, "A course holds 1 to 5 plates"},
        {"--plinking-count 3", "targetCount", 1, "applies to timed plinking levels"},
    };
    for (const Case& c : cases) {
        const RulesRun run = RunRules(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments;
        EXPECT_EQ(run.round[c.key], c.value) << c.arguments;
        EXPECT_NE(run.stderrText.find(c.note), std::string::npos) << c.arguments << ": " << run.stderrText;
    }
}

TEST(RulesCommand, HonoursValidChoices)
{
    // The level id is given in capitals and reported in lower case, so matching ignores case. Four
    // plates leave one back row target, where the default five have two.
    const RulesRun run = RunRules("--level INDOOR_RANGE_PLINKING --target plinking_popper --plinking-count 4 --time-profile 2 "
                                  "--distance-yards 15");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(run.stderrText.empty()) << run.stderrText;
    EXPECT_EQ(run.round["levelId"], "indoor_range_plinking");
    EXPECT_EQ(run.round["targetId"], "plinking_popper");
    EXPECT_EQ(run.round["targetCount"], 4);
    EXPECT_EQ(run.round["backRowTargetIds"], (nlohmann::json{"plinking_plate_rack"}));
    EXPECT_EQ(run.round["timeProfileLabel"], "Fast Action (20s)");
    EXPECT_EQ(run.round["distanceYards"], 15);
}

TEST(RulesCommand, BadCommandLinesExitWithTwo)
{
    // In order: a value that is not a number, a missing value, a stray word and an unknown option.
    // Unlike a refused choice, none of these falls back to a playable round.
    for (const char* arguments : {"--distance-yards far", "--time-profile", "--level a extra", "--speed 3"})
        EXPECT_EQ(RunRules(arguments).exitCode, 2) << arguments;
}

} // namespace
} // namespace velkaro
