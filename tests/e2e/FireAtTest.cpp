// velkaro-sim --fire-at: the built runner fires real shots into every built-in paper target.
#include "SimProcess.h"

#include <gtest/gtest.h>

namespace {

using velkaro::e2e::SimProcess;

// One run and the result it must print. The score sums the three shots; in these cases the text
// adds the X count in brackets only when it is above zero.
struct FireAtCase {
    const char* target;
    int yards;
    int score;
    int xCount;
    const char* displayScore;
};

// Aimed at the centre, 5 cm right and 10 cm up with the M1911: the .45 drops about 1, 4 and 16 cm.
const FireAtCase Cases[] = {
    {"b6", 10, 27, 1, "27 (1X)"}, {"b6", 25, 28, 0, "28"}, {"b6", 50, 21, 0, "21"},
    {"b8p", 10, 27, 1, "27 (1X)"}, {"b8p", 25, 28, 0, "28"}, {"b8p", 50, 21, 0, "21"},
};

// Runs the simulator afresh for each case. A failed ASSERT ends the whole test, so later cases do
// not run; a failed EXPECT lets the checks go on.
TEST(FireAtTest, EveryPaperTargetScoresAtTenTwentyFiveAndFiftyYards)
{
    for (const FireAtCase& c : Cases) {
        const std::string label = std::string(c.target) + " at " + std::to_string(c.yards) + " yd";
        const SimProcess run = SimProcess::RunArguments(
            {"--fire-at", "0,0;0.05,0;0,0.1", "--target", c.target, "--distance-yards", std::to_string(c.yards)});
        ASSERT_EQ(run.exitCode, 0) << label << "\n" << run.stderrText;
        // With exceptions off, bad JSON gives a discarded value, so the is_object check below can
        // report the raw output.
        const auto j = nlohmann::json::parse(run.stdoutText, nullptr, false);
        ASSERT_TRUE(j.is_object()) << run.stdoutText;
        EXPECT_EQ(j["score"], c.score) << label;
        EXPECT_EQ(j["xCount"], c.xCount) << label;
        EXPECT_EQ(j["displayScore"], c.displayScore) << label;
        EXPECT_EQ(j["hasGroup"], true) << label;
        EXPECT_EQ(j["displayGroup"], "4.4") << label; // 5 cm and 10 cm apart: the 11.2 cm diagonal
        EXPECT_NEAR(j["groupInches"].get<double>(), 4.4, 0.05) << label;
        // Index 1 is read below, and indexing a const JSON array past its end is undefined.
        ASSERT_EQ(j["hits"].size(), 3u) << label;
        int sum = 0;
        // In metres: 10 yards gives 9.144 + 1 = 10.144, so each hit must lie at z = 10.134, within
        // a millimetre.
        const double faceZ = c.yards * 0.9144 + 1;
        for (const auto& hit : j["hits"]) {
            EXPECT_EQ(hit["object"], "RangeTarget") << label;
            EXPECT_NEAR(hit["point"][2].get<double>(), faceZ - 0.01, 1e-3) << label;
            sum += hit["ringScore"].get<int>();
        }
        EXPECT_EQ(sum, c.score) << label;
        EXPECT_NEAR(j["hits"][1]["point"][0].get<double>(), 0.05, 1e-3) << label << ": x is the shooter's right";
    }
}

TEST(FireAtTest, MissesAndBadRequests)
{
    // Far off the paper: the backer or the room takes the shot and the group is spoiled.
    const SimProcess miss = SimProcess::RunArguments({"--fire-at", "0,0;1.5,0", "--weapon", "glock19"});
    ASSERT_EQ(miss.exitCode, 0) << miss.stderrText;
    const auto j = nlohmann::json::parse(miss.stdoutText, nullptr, false);
    // The centre shot's 10 is the whole score, as the second shot adds 0.
    EXPECT_EQ(j["score"], 10);
    EXPECT_EQ(j["hasGroup"], false);
    EXPECT_EQ(j["displayGroup"], "-");
    ASSERT_EQ(j["hits"].size(), 2u);
    EXPECT_NE(j["hits"][1]["object"], "RangeTarget");
    EXPECT_EQ(j["hits"][1]["ringScore"], 0);

    // Each request has one bad part: points without a y, no points, a refused target, a zero
    // distance or an unknown weapon. Each must exit with 2 and leave standard output empty.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--fire-at", "0;1"}, {"--fire-at", ""}, {"--fire-at", "0,0", "--target", "nope"},
             {"--fire-at", "0,0", "--target", "watermelon"}, {"--fire-at", "0,0", "--distance-yards", "0"},
             {"--fire-at", "0,0", "--weapon", "bazooka"}}) {
        const SimProcess run = SimProcess::RunArguments(bad);
        EXPECT_EQ(run.exitCode, 2) << bad.back();
        EXPECT_TRUE(run.stdoutText.empty()) << bad.back();
        EXPECT_NE(run.stderrText.find("velkaro-sim:"), std::string::npos) << run.stderrText;
    }
}

} // namespace
