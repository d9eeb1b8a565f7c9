// Texts of the history screen's cards.
#include "support/LogCapture.h"

#include "History/PlinkingSummaryText.h"
#include "History/RoundHistoryLabels.h"

#include <gtest/gtest.h>

namespace velkaro::test {
namespace {

using namespace RuntimeBootstrap;

// Checks the texts made from an entry for its score, level, time limit, completion time and
// plinking summary. The helper sets only mode, score and X count; the tests then change one field
// after another on the same entry, so a check depends on the values set before it. Where null is
// passed, a fallback value is expected.
RoundHistoryEntryData Entry(const std::string& mode, int score, int xCount)
{
    RoundHistoryEntryData e;
    e.roundMode = mode;
    e.score = score;
    e.xCount = xCount;
    return e;
}

TEST(RoundHistoryLabelsTest, Scores)
{
    EXPECT_EQ(FormatScore(95, 3), "95 (3X)");
    EXPECT_EQ(FormatScore(95, 0), "95");
    EXPECT_EQ(FormatScore(95, -1), "95");

    // The legacy mode has a leading space and capitals yet must still count as timed plinking. An
    // empty mode is scored like bullseye, with its X count.
    const auto bullseye = Entry("bullseye", 95, 3), plinking = Entry("plinking", 120, 4),
               legacy = Entry(" Timed_Plinking", -10, 2), unknown = Entry("", 80, 1);
    EXPECT_EQ(FormatHistoryScore(&bullseye), "95 (3X)");
    EXPECT_EQ(FormatHistoryScore(&plinking), "120");
    // A negative plinking score is shown as 0, and the X count is left out.
    EXPECT_EQ(FormatHistoryScore(&legacy), "0");
    EXPECT_EQ(FormatHistoryScore(&unknown), "80 (1X)");
    EXPECT_EQ(FormatHistoryScore(nullptr), "0");
    EXPECT_TRUE(IsHistoryTimedPlinking(&plinking));
    EXPECT_TRUE(IsHistoryTimedPlinking(&legacy));
    EXPECT_FALSE(IsHistoryTimedPlinking(&bullseye));
    EXPECT_FALSE(IsHistoryTimedPlinking(nullptr));
}

TEST(RoundHistoryLabelsTest, LevelTimeAndCompletion)
{
    RoundHistoryEntryData e = Entry("bullseye", 90, 0);
    EXPECT_EQ(GetHistoryLevelLabel(&e), "Unknown Level");
    // The id stands in while there is no name; once levelName is set it wins. Both are trimmed.
    e.levelId = " indoor_range ";
    EXPECT_EQ(GetHistoryLevelLabel(&e), "indoor_range");
    e.levelName = " Indoor Range ";
    EXPECT_EQ(GetHistoryLevelLabel(&e), "Indoor Range");

    struct TimeCase {
        std::string label;
        float limit;
        std::string expected;
    };
    // A label of only blanks counts as none, so the limit is shown in whole seconds: 19.5 becomes
    // 20s. A limit of 0.1 is treated like no limit.
    for (const TimeCase& c : std::vector<TimeCase>{{" Rapid Fire ", 40, "Rapid Fire"}, {" ", 40, "40s"},
                                                   {"", 19.5f, "20s"}, {"", 0.1f, "No timer"}, {"", 0, "No timer"}}) {
        e.timeProfileLabel = c.label;
        e.timeLimitSeconds = c.limit;
        EXPECT_EQ(GetHistoryTimeProfileLabel(&e), c.expected) << c.limit;
    }
    EXPECT_EQ(GetHistoryTimeProfileLabel(nullptr), "No timer");

    e.completionSeconds = 31.25f;
    // 31.25 is exact in a float, so this expects the half to round up; rounding to even would give
    // 31.2.
    EXPECT_EQ(FormatHistoryCompletionLabel(&e), "Completed in 31.3s");
    e.completionSeconds = 0.01f;
    EXPECT_EQ(FormatHistoryCompletionLabel(&e), "");
    RoundHistoryEntryData p = Entry("plinking", 10, 0);
    p.completionSeconds = 12;
    EXPECT_EQ(FormatHistoryCompletionLabel(&p), "");
    EXPECT_EQ(FormatHistoryCompletionLabel(nullptr), "");
}

TEST(RoundHistoryLabelsTest, PlinkingSummaryText)
{
    RoundHistoryEntryData e = Entry("plinking", 235, 0);
    // Each part prints as hits x points, and 3x25 + 2x80 = 75 + 160 matches the score of 235.
    e.plinkingSummary = SerializePlinkingSummary({{"Popper", 25, 3, false}, {"Texas Star x2", 80, 2, true}});
    EXPECT_EQ(BuildHistoryPlinkingSummaryText(&e), "Popper 3x25 | Texas Star x2 2x80 | TOTAL: 235");
    // This plain form carries no names, so targets are numbered from 1.
    e.plinkingSummary = "3x25|2x80";
    EXPECT_EQ(BuildHistoryPlinkingSummaryText(&e), "Target 1 3x25 | Target 2 2x80 | TOTAL: 235");

    vk::test::LogCapture log;
    e.plinkingSummary = "{\"entries\":[";
    e.score = 120;
    // With unreadable parts the total still appears, because it comes from the entry's score.
    EXPECT_EQ(BuildHistoryPlinkingSummaryText(&e), "TOTAL: 120");
    EXPECT_EQ(log.Count("[RuntimeBootstrap] Failed to parse plinking summary json: "), 1);
    e.score = -4;
    e.plinkingSummary = "";
    EXPECT_EQ(BuildHistoryPlinkingSummaryText(&e), "TOTAL: 0");
}

} // namespace
} // namespace velkaro::test
