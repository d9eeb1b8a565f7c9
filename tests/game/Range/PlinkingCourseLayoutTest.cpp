// Where the plinking course stands: the two arcs of the structured course, the fallback course's
// distance plan, its spacing rule and its spawn points within the level's range.
#include "Range/PlinkingCourseLayout.h"

#include "Content/LevelCatalog.h"
#include "Content/RangeLevelDefinition.h"
#include "Content/TargetDefinition.h"
#include "Session/RuntimeBootstrapState.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace velkaro::test {
namespace {

using namespace RuntimeBootstrap;

// Checks the pure layout functions of the timed plinking course against worked numbers. The
// structured course is tested from the inside out: arc angles, then floor positions built from an
// angle and a distance, then whole selections that combine both with labels and points. The
// generated fallback follows the same way: distance plan, spacing rule, then complete spawns,
// which are held against that same spacing rule. Positions have x across the lane and z down it,
// with the firing line at z = 1, so a target's distance is its z minus 1. Random places come from
// the shared generator and the level's range from the global state, so both are set before spawns
// are generated.
std::shared_ptr<TargetDefinition> Plate(const std::string& id, const std::string& name, int flatScore = 10)
{
    auto d = std::make_shared<TargetDefinition>();
    d->targetId = id;
    d->displayName = name;
    d->scoringMode = TargetScoringMode::FlatPoints;
    d->visualStyle = TargetVisualStyle::SteelPlate;
    d->flatScore = flatScore;
    return d;
}

class PlinkingCourseLayoutTest : public ::testing::Test {
protected:
    // A fixed seed makes the jittered distances and random places repeat from run to run; the
    // reset keeps earlier tests' selections out.
    PlinkingCourseLayoutTest()
    {
        ResetState();
        vk::Random::Shared().Seed(1234);
    }
    // Drops the level set by UseLevel, so it can't reach the next test through the global state.
    ~PlinkingCourseLayoutTest() override { ResetState(); }

    // Takes whole yards, while the generated positions are in metres: 10 yd becomes 9.144 m. Call
    // it before generating spawns, since the generator reads its near and far limits from this
    // level.
    void UseLevel(int minYards, int maxYards)
    {
        auto level = std::make_shared<RangeLevelDefinition>();
        level->levelId = "test_plinking";
        level->gameMode = LevelGameMode::TimedPlinking;
        level->minimumDistanceYards = minYards;
        level->maximumDistanceYards = maxYards;
        state.selection.activeLevelDefinition = level;
    }
};

TEST_F(PlinkingCourseLayoutTest, ArcAnglesSpreadEvenlyBetweenTheOuterAngles)
{
    struct Case {
        int count;
        float outer;
        std::vector<float> angles;
    };
    // The step is twice the outer angle over count - 1: five targets at 8 degrees give 16 / 4 = 4.
    // That division has no meaning for a single target, which stands in the middle at 0; a zero or
    // negative count gives an empty list.
    const Case cases[] = {
        {0, 16, {}}, {-2, 16, {}}, {1, 16, {0}}, {2, 16, {-16, 16}}, {3, 16, {-16, 0, 16}}, {5, 8, {-8, -4, 0, 4, 8}},
    };
    for (const Case& c : cases) {
        const std::vector<float> got = GetTimedPlinkingArcAngles(c.count, c.outer);
        ASSERT_EQ(got.size(), c.angles.size()) << c.count;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.angles[i], 1e-5f) << c.count << " #" << i;
    }
}

TEST_F(PlinkingCourseLayoutTest, ArcPositionsStandOnTheFloorAtTheClampedDistance)
{
    struct Case {
        float lane, distance, angle;
        vk::Vec3 expected;
    };
    // x is lane + sin(angle) * distance and z is cos(angle) * distance + 1. At 16 degrees and
    // 9.144 m that is 2.520 and 8.790 + 1 = 9.790. The clamp comes before the angle is applied, so
    // 2 m becomes 4.572 m and z = 5.572.
    const Case cases[] = {
        {0, 9.144f, -16, {-2.520f, 0, 9.790f}},
        {0, 9.144f, 0, {0, 0, 10.144f}},
        {0, 9.144f, 16, {2.520f, 0, 9.790f}},
        {0, 13.716f, 0, {0, 0, 14.716f}},
        {0, 2, 0, {0, 0, 5.572f}},       // nearer than 5 yd is pulled out to 5 yd
        {0, 30, 0, {0, 0, 14.716f}},     // farther than 15 yd comes in to 15 yd
        {1.5f, 9.144f, 0, {1.5f, 0, 10.144f}},
    };
    for (const Case& c : cases) {
        const vk::Vec3 p = BuildTimedPlinkingArcWorldPosition(c.lane, c.distance, c.angle);
        EXPECT_NEAR(p.x, c.expected.x, 0.001f) << c.distance << " @" << c.angle;
        EXPECT_EQ(p.y, 0);
        EXPECT_NEAR(p.z, c.expected.z, 0.001f) << c.distance << " @" << c.angle;
    }
    EXPECT_FLOAT_EQ(GetClampedCourseDistanceMeters(1), 4.572f);
    EXPECT_FLOAT_EQ(GetClampedCourseDistanceMeters(10), 10);
    EXPECT_FLOAT_EQ(GetClampedCourseDistanceMeters(99), 13.716f);
}

TEST_F(PlinkingCourseLayoutTest, SelectionsPutTheFrontRowFirstAndDoubleTheBackRow)
{
    // The rows are mixed on purpose: the back-row star comes first here but must end up fourth.
    // The padded and the empty name check that labels are trimmed and that a nameless target is
    // called "Target".
    const std::vector<TimedPlinkingSelectionEntry> entries{
        {Plate("plinking_texas_star", "Texas Star"), true},
        {Plate("plinking_popper", "  Popper "), false},
        {Plate("plinking_duel_tree", "Duel Tree"), false},
        {Plate("plinking_hostage_steel", ""), true},
        {Plate("plinking_steel66", "Steel 66%"), false},
    };
    const auto selections = BuildTimedPlinkingCourseSelections(entries);
    ASSERT_EQ(selections.size(), 5u);
    struct Expected {
        const char* label;
        bool back;
        int points;
        vk::Vec3 position;
    };
    // Three front targets use the 16 degree arc at 9.144 m, two back ones the 8 degree arc at
    // 13.716 m. The back pair thus stands at x = -1.909 and 1.909, z = 14.583, in the gaps between
    // the front three.
    const float s16 = std::sin(16 * 3.14159265f / 180) * 9.144f, c16 = std::cos(16 * 3.14159265f / 180) * 9.144f + 1;
    const float s8 = std::sin(8 * 3.14159265f / 180) * 13.716f, c8 = std::cos(8 * 3.14159265f / 180) * 13.716f + 1;
    const Expected expected[] = {
        {"Popper", false, 25, {-s16, 0, c16}},
        {"Duel Tree", false, 30, {0, 0, 10.144f}},
        {"Steel 66%", false, 10, {s16, 0, c16}},
        {"Texas Star x2", true, 80, {-s8, 0, c8}},
        {"Target x2", true, 100, {s8, 0, c8}},
    };
    for (size_t i = 0; i < selections.size(); ++i) {
        const TimedPlinkingCourseSelection& s = selections[i];
        EXPECT_EQ(s.label, expected[i].label);
        EXPECT_EQ(s.isBackRow, expected[i].back) << i;
        EXPECT_EQ(s.pointsPerHit, expected[i].points) << i;
        // The index follows the reordered course, not the input: the star is entry 0 but has
        // summary index 3.
        EXPECT_EQ(s.summaryIndex, static_cast<int>(i));
        EXPECT_NEAR(glm::distance(s.worldPosition, expected[i].position), 0, 0.001f) << i;
    }
    EXPECT_TRUE(BuildTimedPlinkingCourseSelections({}).empty());
}

TEST_F(PlinkingCourseLayoutTest, DistancePlanMixesFixedNearAndFarThenSpreadsTheRest)
{
    EXPECT_TRUE(BuildTimedPlinkingDistancePlanYards(0).empty());
    EXPECT_EQ(BuildTimedPlinkingDistancePlanYards(3), (std::vector<float>{15, 15, 25}));

    // Several seeds show that the first six distances don't depend on the random numbers, while
    // the jitter of the others stays within 1.2 yd. Two further targets split 20..40 yd into three
    // parts, so they centre on 26.67 and 33.33.
    for (int seed = 1; seed <= 20; ++seed) {
        vk::Random::Shared().Seed(static_cast<std::uint64_t>(seed));
        const std::vector<float> plan = BuildTimedPlinkingDistancePlanYards(8);
        ASSERT_EQ(plan.size(), 8u);
        EXPECT_EQ(std::vector<float>(plan.begin(), plan.begin() + 6), (std::vector<float>{15, 15, 25, 30, 30, 50}));
        EXPECT_NEAR(plan[6], 20 + 20.0f / 3, 1.2f + 1e-4f);
        EXPECT_NEAR(plan[7], 20 + 40.0f / 3, 1.2f + 1e-4f);
    }
    // Many further targets fill 20..40 yd, never outside 18..42.
    const std::vector<float> many = BuildTimedPlinkingDistancePlanYards(60);
    for (size_t i = 6; i < many.size(); ++i) {
        EXPECT_GE(many[i], 18);
        EXPECT_LE(many[i], 42);
    }
    // Holds for any jitter: 54 further targets start near 20.4 and end near 39.6 yd, far more than
    // 2.4 yd apart.
    EXPECT_LT(many[6], many.back());
}

TEST_F(PlinkingCourseLayoutTest, SpacingRejectsPlatesThatHideOrTouchEachOther)
{
    // The sight lines start at this height above the firing line, so the case that hides one plate
    // behind another depends on it.
    state.preferences.playerEyeLevelMeters = 1.64f;
    const float d = 0.24f;
    const std::vector<ReactiveTargetSpawnPoint> one{{{0, 1.4f, 15}, 10}};
    struct Case {
        const char* what;
        vk::Vec3 candidate;
        bool valid;
    };
    // The second case extends the line from the eye through the standing plate: it drops 0.24 m
    // over 14 m, so 29 m out it is at 1.64 - 0.497 = 1.143 m. The third plate's edge would clear
    // by 0.06 m, yet that gap is too small. In the last, the centres are only 0.224 m apart, less
    // than one diameter.
    const Case cases[] = {
        {"same place", {0, 1.4f, 15}, false},
        {"right behind it, on the same sight line", {0, 1.64f - 0.24f * 29 / 14, 30}, false},
        {"just beside it as seen from the eye", {0.3f, 1.4f, 15}, false},
        {"well to the side", {1.5f, 1.4f, 15}, true},
        {"far to the side and farther back", {3, 1.2f, 30}, true},
        {"a hand behind it and just above", {0, 1.4f + 0.2f, 15.1f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsTimedPlinkingSpawnPositionValid(c.candidate, one, d), c.valid) << c.what;
    EXPECT_TRUE(IsTimedPlinkingSpawnPositionValid({0, 1.4f, 15}, {}, d)) << "an empty course takes anything";
}

TEST_F(PlinkingCourseLayoutTest, FallbackSpawnsStayInTheLevelsRangeAndScoreByDistance)
{
    UseLevel(10, 50); // 9.144 .. 45.72 m
    auto plate = Plate("steel", "Steel", 10);
    plate->centerHeightMeters = 1.3716f;
    const float diameter = 0.24f;
    const auto spawns = GenerateTimedPlinkingTargetSpawns(8, diameter, *plate);
    ASSERT_EQ(spawns.size(), 8u);
    // The side limit keeps the plate's width inside the lane: 6.858 - 0.168 - 0.12 = 6.57 m to
    // either side.
    const float low = 1.3716f - 0.35f, high = 1.3716f + 0.4f, halfWidth = 6.858f - 0.7f * diameter - 0.12f;
    for (size_t i = 0; i < spawns.size(); ++i) {
        const vk::Vec3 p = spawns[i].position;
        if (i > 0) {
            EXPECT_LE(spawns[i - 1].position.z, p.z) << "nearest first";
        }
        EXPECT_GE(p.z - 1, 9.144f - 1e-4f);
        EXPECT_LE(p.z - 1, 45.72f + 1e-4f);
        EXPECT_GE(p.y, low - 1e-4f);
        EXPECT_LE(p.y, high + 1e-4f);
        EXPECT_LE(std::abs(p.x), halfWidth);
        // Worth 10 at the near end, 20 at the far end.
        const float t = (p.z - 1 - 9.144f) / (45.72f - 9.144f);
        // Half a point of slack covers rounding to whole points. A plate at 30 yd, 27.432 m, is
        // halfway through the range and worth 15.
        EXPECT_NEAR(spawns[i].points, 10 + 10 * t, 0.5f + 1e-3f) << i;
        // The plate itself has to be taken out first, because the spacing rule rejects a candidate
        // at an occupied place.
        std::vector<ReactiveTargetSpawnPoint> others(spawns);
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
        EXPECT_TRUE(IsTimedPlinkingSpawnPositionValid(p, others, diameter)) << "target " << i << " is hidden";
    }
    // The plan's 50 yd target sits at the far end within its jitter.
    EXPECT_NEAR(spawns.back().position.z - 1, 45.72f, 0.45f + 1e-3f);
}

TEST_F(PlinkingCourseLayoutTest, FallbackSpawnsClampToANarrowLevelAndFallBackToAFixedPattern)
{
    // A 10..12 yd level: every planned distance is pulled into 9.144 .. 10.97 m.
    UseLevel(10, 12);
    auto plate = Plate("steel", "Steel", 5);
    const auto narrow = GenerateTimedPlinkingTargetSpawns(6, 0.24f, *plate);
    ASSERT_EQ(narrow.size(), 6u);
    // The flat score is 5 here, so the near end pays 5 and the far end twice that.
    for (const ReactiveTargetSpawnPoint& s : narrow) {
        EXPECT_GE(s.position.z - 1, 9.144f - 1e-4f);
        EXPECT_LE(s.position.z - 1, 12 * 0.9144f + 1e-4f);
        EXPECT_GE(s.points, 5);
        EXPECT_LE(s.points, 10);
    }

    // A level shorter than the 8 m minimum still gets half a metre of depth.
    UseLevel(5, 5);
    // 5 yd is 4.572 m, so both limits are raised: the near one to 8 m and the far one to 8.5 m.
    const auto shallow = GenerateTimedPlinkingTargetSpawns(3, 0.24f, *plate);
    for (const ReactiveTargetSpawnPoint& s : shallow) {
        EXPECT_GE(s.position.z - 1, 8 - 1e-4f);
        EXPECT_LE(s.position.z - 1, 8.5f + 1e-4f);
    }

    // Plates too wide for the lane: once the first stands, no random place is clear for the others, so
    // they alternate sides outwards at their planned distance (15 and 25 yd).
    UseLevel(10, 50);
    const auto crowded = GenerateTimedPlinkingTargetSpawns(3, 10, *plate);
    ASSERT_EQ(crowded.size(), 3u);
    const float halfWidth = 0.35f; // 6.858 - 0.7 * 10 - 0.12 is below the floor
    // Searches the whole list because the first two plates share 15 yd, and sorting by distance
    // doesn't tell which of them comes first. The first plate's random place isn't checked.
    auto standsAt = [&](float x, float z) {
        return std::any_of(crowded.begin(), crowded.end(), [&](const ReactiveTargetSpawnPoint& s) {
            return std::abs(s.position.x - x) < 1e-4f && std::abs(s.position.z - z) < 1e-4f;
        });
    };
    // With a half width of 0.35 this is x = 0.23 * 2 / 6 + 0.12 = 0.197; the third plate gets 0.23
    // * 3 / 6 + 0.12 = 0.235 on the other side.
    EXPECT_TRUE(standsAt((halfWidth - 0.12f) * 2 / 6 + 0.12f, 15 * 0.9144f + 1)) << "the second, to the right";
    EXPECT_TRUE(standsAt(-((halfWidth - 0.12f) * 3 / 6 + 0.12f), 25 * 0.9144f + 1)) << "the third, to the left";
    EXPECT_EQ(crowded.back().position.z, 25 * 0.9144f + 1);
    EXPECT_TRUE(GenerateTimedPlinkingTargetSpawns(0, 0.24f, *plate).empty());
}

} // namespace
} // namespace velkaro::test
