// Progress per drill and weapon read from a history (newest first), and its chart's picture.
#include "History/DrillProgress.h"
#include "Menu/MenuDrillProgressChart.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

namespace velkaro::test {
namespace {

// Builds small histories by hand, newest round first, and checks the series BuildDrillProgress
// makes of them, then the picture drawn from one series. The helper turns absolute shot times into
// shots with splits: the first shot's split is its own time, later ones are the gap to the shot
// before. A group of 0 marks the round as having no measured group.
RoundHistoryEntryData Round(const char* drill, const char* weapon, int score, float group, std::vector<float> times)
{
    RoundHistoryEntryData e;
    e.drillId = drill;
    e.drillName = drill;
    e.weaponId = weapon;
    e.score = score;
    e.hasGroup = group > 0;
    e.groupInches = group;
    for (float t : times) {
        ShotRecord s;
        s.timeSeconds = t;
        s.splitSeconds = e.shots.empty() ? t : t - e.shots.back().timeSeconds;
        e.shots.push_back(s);
    }
    return e;
}

TEST(DrillProgress, SeriesPerDrillAndWeaponOldestFirst)
{
    const std::vector<RoundHistoryEntryData> newestFirst{
        Round("rapid", "glock19", 44, 3.0f, {2, 3, 4}),  // newest
        Round("", "glock19", 90, 2.0f, {1, 2}),         // an ordinary round: no series
        Round("slow", "glock19", 85, 2.5f, {10}),
        Round("RAPID", "m1911", 40, 0, {2, 4}),
        Round("rapid", "GLOCK19", 41, 3.5f, {2, 3.5f, 5}), // oldest
    };
    const auto series = BuildDrillProgress(newestFirst);
    // Five rounds give three series: the one with an empty drill id is skipped, and "glock19" and
    // "GLOCK19" count as one weapon.
    ASSERT_EQ(series.size(), 3u);
    EXPECT_EQ(series[0].drillId, "rapid") << "the drill shot last leads";
    // The series is spelled as in its oldest round, not its newest.
    EXPECT_EQ(series[0].weaponId, "GLOCK19");
    EXPECT_EQ(series[0].scores, (std::vector<float>{41, 44}));
    EXPECT_EQ(series[0].groupInches, (std::vector<float>{3.5f, 3.0f}));
    // The first shot is left out of the mean: times 2, 3.5, 5 give gaps of 1.5 and 1.5, so 1.5.
    EXPECT_EQ(series[0].meanSplitSeconds, (std::vector<float>{1.5f, 1.0f}));
    EXPECT_EQ(series[0].bestScore, 44);
    EXPECT_EQ(series[1].drillId, "slow");
    EXPECT_EQ(series[1].meanSplitSeconds, (std::vector<float>{0}));
    EXPECT_EQ(series[2].weaponId, "m1911");
    // A round without a group keeps its place as 0, so the lists stay aligned by round.
    EXPECT_EQ(series[2].groupInches, (std::vector<float>{0}));
}

TEST(DrillProgress, ChartDrawsEachMeasuredLine)
{
    // Both rounds have a group and two shots, so each of the three lines has two points to join.
    const auto series = BuildDrillProgress({Round("d", "w", 50, 2, {1, 2}), Round("d", "w", 40, 3, {1, 3})});
    ASSERT_EQ(series.size(), 1u);
    const auto chart = RuntimeBootstrap::DrawDrillProgressChart(series[0]);
    ASSERT_TRUE(chart);
    const auto count = [&](auto&& is) {
        int n = 0;
        for (int y = 0; y < chart->height(); ++y)
            for (int x = 0; x < chart->width(); ++x)
                n += is(chart->GetPixel(x, y)) ? 1 : 0;
        return n;
    };
    EXPECT_GT(count([](vk::Color c) { return c.g > 0.8f && c.r < 0.5f; }), 200) << "score";
    EXPECT_GT(count([](vk::Color c) { return c.b > 0.9f && c.r < 0.5f; }), 100) << "group";
    EXPECT_GT(count([](vk::Color c) { return c.r > 0.9f && c.g > 0.7f && c.b < 0.4f; }), 50) << "mean split";
}

} // namespace
} // namespace velkaro::test
