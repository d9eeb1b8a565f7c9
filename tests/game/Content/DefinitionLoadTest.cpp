/*
 * Checks how level and target definitions are read from JSON. Most tests write an asset into a
 * scratch folder, load it by its path without extension, then compare the members and the captured
 * log lines, because a rejected member shows up both as a kept default and as a name in the log.
 * The last test runs the same loaders over the shipped folders and expects silence.
 */
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "Content/RangeLevelDefinition.h"
#include "Content/TargetDefinition.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace velkaro {
namespace {

// A world whose asset root is a scratch folder the test writes assets into; log lines are captured.
class DefinitionLoadTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so assets is still valid here. The error_code
    // overload keeps a failed delete from throwing out of a destructor, which would end the whole
    // test run.
    ~DefinitionLoadTest() override
    {
        std::error_code ec;
        std::filesystem::remove_all(assets, ec);
    }

    // Takes the same extensionless path that Load gets. Folders are created first because ofstream
    // does not create them, and the temporary stream closes at the end of its statement, so the
    // text is on disk before a loader reads it. An existing file is overwritten.
    void WriteAsset(const std::string& path, const std::string& text)
    {
        const auto file = assets / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // Declared before world, which is built from it; members are initialised in declaration order.
    // The process id keeps test processes running in parallel apart, while tests within one
    // process reuse the same folder.
    std::filesystem::path assets = std::filesystem::temp_directory_path() /
                                   ("velkaro-definitions-" + std::to_string(::getpid()));
    vk::test::TestWorld world{assets};
    vk::test::LogCapture log;
    // Binds to a member of log, so it has to stay declared after it.
    std::vector<std::string>& lines = log.lines;
};

TEST_F(DefinitionLoadTest, LevelReadsEveryMemberAndEnumerationsByValueOrName)
{
    // gameMode is given by name and layout by number, and both forms must pass without a log line.
    // The 5.0 checks that an int member accepts a fraction part of zero.
    WriteAsset("Content/Levels/course", R"({
        "levelId": "course", "displayName": "Course", "layout": 0, "gameMode": "TimedPlinking",
        "defaultDistanceYards": 15, "minimumDistanceYards": 5.0, "maximumDistanceYards": 30,
        "lockDistanceToDefault": true, "lockTargetSelection": true, "allowedTargetIds": ["a", "b"],
        "defaultTargetId": "a", "shotsPerRound": 20, "timeLimitSeconds": 12.5,
        "defaultTargetCount": 6, "minimumTargetCount": 4, "maximumTargetCount": 8, "lockTargetCount": true})");
    const auto level = RangeLevelDefinition::Load("Content/Levels/course");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->levelId, "course");
    EXPECT_EQ(level->displayName, "Course");
    EXPECT_EQ(level->gameMode, LevelGameMode::TimedPlinking);
    EXPECT_EQ(level->defaultDistanceYards, 15);
    EXPECT_EQ(level->minimumDistanceYards, 5) << "a whole number written with a fraction part is accepted";
    EXPECT_EQ(level->maximumDistanceYards, 30);
    EXPECT_TRUE(level->lockDistanceToDefault);
    EXPECT_TRUE(level->lockTargetSelection);
    EXPECT_EQ(level->allowedTargetIds, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(level->shotsPerRound, 20);
    EXPECT_FLOAT_EQ(level->timeLimitSeconds, 12.5f);
    EXPECT_EQ(level->defaultTargetCount, 6);
    EXPECT_EQ(level->minimumTargetCount, 4);
    EXPECT_EQ(level->maximumTargetCount, 8);
    EXPECT_TRUE(level->lockTargetCount);
    EXPECT_TRUE(lines.empty());
}

TEST_F(DefinitionLoadTest, WrongMembersKeepTheirDefaultsWithOneLine)
{
    // Each bad member fails in its own way: a number for a string, 5 outside the enumeration, 2.5
    // for an int, 1e12 beyond the int range, a string for a bool, and a list with one element of
    // the wrong type.
    WriteAsset("Content/Levels/odd", R"({"levelId": 7, "gameMode": 5, "shotsPerRound": 2.5,
        "defaultDistanceYards": 1e12, "lockTargetCount": "yes", "allowedTargetIds": ["a", 1],
        "minimumDistanceYards": 12})");
    const auto level = RangeLevelDefinition::Load("Content/Levels/odd");
    ASSERT_TRUE(level);
    const RangeLevelDefinition defaults;
    EXPECT_EQ(level->levelId, defaults.levelId);
    EXPECT_EQ(level->gameMode, defaults.gameMode) << "an enumeration value outside its members";
    EXPECT_EQ(level->shotsPerRound, defaults.shotsPerRound);
    EXPECT_EQ(level->defaultDistanceYards, defaults.defaultDistanceYards) << "too large for an int";
    EXPECT_EQ(level->lockTargetCount, defaults.lockTargetCount);
    // One bad element rejects the whole list; the valid "a" before it is not kept.
    EXPECT_TRUE(level->allowedTargetIds.empty());
    EXPECT_EQ(level->minimumDistanceYards, 12) << "good members around bad ones are still read";
    ASSERT_EQ(lines.size(), 1u);
    // The names do not follow the order in the JSON above, where shotsPerRound comes before
    // defaultDistanceYards. The whole text is compared, so reordering how the members are read
    // changes this line.
    EXPECT_EQ(lines[0], "[RangeLevelDefinition] Asset Content/Levels/odd has unreadable members (levelId, gameMode, "
                        "defaultDistanceYards, allowedTargetIds, shotsPerRound, lockTargetCount); their defaults apply.");
}

TEST_F(DefinitionLoadTest, UnreadableOrMissingAssetsAreAbsent)
{
    struct Case {
        const char* text; // nullptr: no file at all
        bool logged;
    };
    // In order: no file, JSON cut off inside a string, valid JSON that is not an object, and an
    // empty file. A missing file is silent, the rest are reported.
    const Case cases[] = {
        {nullptr, false},
        {R"({"targetId": "half)", true},
        {"[1, 2]", true},
        {"", true},
    };
    for (const Case& c : cases) {
        lines.clear();
        // The folder is shared by the rows, so the previous row's file has to go before the
        // no-file case can hold. Removing a file that does not exist is not an error.
        std::filesystem::remove(assets / "Content/Targets/t.json");
        if (c.text)
            WriteAsset("Content/Targets/t", c.text);
        EXPECT_FALSE(TargetDefinition::Load("Content/Targets/t")) << (c.text ? c.text : "(missing)");
        EXPECT_FALSE(RangeLevelDefinition::Load("Content/Targets/t"));
        // Both loaders read the same broken file and log one line each, hence two.
        EXPECT_EQ(lines.size(), c.logged ? 2u : 0u) << (c.text ? c.text : "(missing)");
    }
}

TEST_F(DefinitionLoadTest, TargetDefaultsAreTheB6BullseyeWithB8Rings)
{
    // An empty object is a valid asset, so this shows the defaults with no member read from JSON.
    WriteAsset("Content/Targets/empty", "{}");
    const auto target = TargetDefinition::Load("Content/Targets/empty");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->targetId, "b6");
    EXPECT_EQ(target->scoringMode, TargetScoringMode::RingScore);
    EXPECT_EQ(target->visualStyle, TargetVisualStyle::Paper);
    const std::vector<float> radii = {0.0215265f, 0.042672f, 0.070358f, 0.1016f, 0.1397f, 0.18796f, 0.249936f};
    // ASSERT rather than EXPECT, because the loop below indexes by the expected size. Radii and
    // scores pair up by index, seven of each, and the two innermost rings both score 10.
    ASSERT_EQ(target->ringRadiiMeters.size(), radii.size());
    for (std::size_t i = 0; i < radii.size(); ++i)
        EXPECT_NEAR(target->ringRadiiMeters[i], radii[i], 1e-7f) << "ring " << i;
    EXPECT_EQ(target->ringScores, (std::vector<int>{10, 10, 9, 8, 7, 6, 5}));
    EXPECT_EQ(target->explosionColor, vk::Color(1, 0.34f, 0.16f, 1));
}

TEST_F(DefinitionLoadTest, TargetColoursAndRingArrays)
{
    // Mixes accepted and rejected values. The empty radii list is valid and replaces the default
    // radii, while the two-channel colour and the score list containing a string are rejected and
    // keep their defaults.
    WriteAsset("Content/Targets/steel", R"({"visualStyle": "SteelPlate", "scoringMode": 1, "visualColor": [0.5, 0.25, 1],
        "explosionColor": [1, 2], "ringRadiiMeters": [], "ringScores": [10, "x"]})");
    const auto target = TargetDefinition::Load("Content/Targets/steel");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->visualStyle, TargetVisualStyle::SteelPlate);
    EXPECT_EQ(target->scoringMode, TargetScoringMode::FlatPoints);
    EXPECT_EQ(target->visualColor, vk::Color(0.5f, 0.25f, 1, 1)) << "three channels mean opaque";
    EXPECT_EQ(target->explosionColor, TargetDefinition().explosionColor);
    EXPECT_TRUE(target->ringRadiiMeters.empty());
    EXPECT_EQ(target->ringScores, BuildBullseyeRingScores());
    // Two members were rejected, yet they share a single line.
    ASSERT_EQ(lines.size(), 1u);
}

// The shipped assets are read by the same loaders; a typo in one would silently fall back to defaults.
TEST(ShippedDefinitionAssets, LoadWithoutComplaint)
{
    vk::test::TestWorld world;
    vk::test::LogCapture log;
    const auto levels = world.engine().resources().List("Content/Levels");
    const auto targets = world.engine().resources().List("Content/Targets");
    // The counts are fixed, so adding or removing a shipped asset means changing them here. They
    // also stop an empty listing from passing the loops below without loading anything.
    EXPECT_EQ(levels.size(), 3u);
    EXPECT_EQ(targets.size(), 12u);
    for (const auto& path : levels)
        EXPECT_TRUE(RangeLevelDefinition::Load(path)) << path;
    for (const auto& path : targets)
        EXPECT_TRUE(TargetDefinition::Load(path)) << path;
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

} // namespace
} // namespace velkaro
