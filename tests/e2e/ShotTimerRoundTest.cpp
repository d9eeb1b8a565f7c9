// A whole scripted round through the runner with the shot timer: the splits are the frames between the
// presses, a muzzle driven low just before each break reads as a low break and as the series' coaching
// pattern, and the round's shots are stored with its history entry.
#include "ScratchDirectory.h"
#include "SimProcess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using velkaro::e2e::ScratchDirectory;
using velkaro::e2e::SimProcess;

std::string Line(const nlohmann::json& j) { return j.dump() + "\n"; }

TEST(ShotTimerRound, SplitsFollowTheFramesAndTheRoundIsStoredWithItsShots)
{
    // The device pose that holds the muzzle on the centre at 25 yd; a larger pitch drives it low.
    constexpr double Centre = 0.092;
    std::string script = "{\"do\":\"select\",\"weapon\":\"glock19\"}\n{\"do\":\"start\"}\n{\"do\":\"insertMagazine\"}\n"
                         "{\"do\":\"rackSlide\"}\n{\"do\":\"turnGun\",\"to\":\"aim\"}\n{\"do\":\"aimAt\",\"x\":0,\"y\":0}\n";
    std::vector<int> gaps;
    for (int i = 0; i < 10; ++i) {
        const int wait = 40 + 7 * i;
        script += Line({{"do", "attitude"}, {"euler", {Centre, 0, 0}}}) + Line({{"do", "frames"}, {"n", wait}});
        for (int k = 1; k <= 5; ++k)
            script += Line({{"do", "attitude"}, {"euler", {Centre + 0.02 * k, 0, 0}}}) + Line({{"do", "frames"}, {"n", 1}});
        script += "{\"do\":\"volume\"}\n{\"do\":\"frames\",\"n\":20}\n";
        // Between this press and the one before: the 20 frames after that one, the wait, the push and the press's own 2.
        gaps.push_back(20 + wait + 5 + 2);
    }
    // The first round's tutorial holds the result until the empty magazine is dropped.
    script += "{\"do\":\"turnGun\",\"to\":\"operate\"}\n{\"do\":\"ejectMagazine\"}\n{\"do\":\"frames\",\"n\":360}\n"
              "{\"do\":\"state\"}\n{\"do\":\"endRange\"}\n{\"do\":\"frames\",\"n\":5}\n";

    ScratchDirectory data("velkaro-shot-timer");
    const SimProcess run = SimProcess::RunArguments({"--script", "-", "--data-dir", data.path.string()}, script);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(run.lines.size(), 1u);
    const auto& result = run.lines[0];
    EXPECT_EQ(result["screen"], "roundComplete");
    const auto& shots = result["shots"];
    ASSERT_EQ(shots.size(), 10u) << result;
    EXPECT_GT(shots[0]["time"].get<double>(), 0.5) << "timed from the gun's first ready moment";
    for (std::size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(shots[i].contains("ring"));
        EXPECT_EQ(shots[i]["breakMove"]["clock"], 6) << "driven low in the last 0.1 s";
        EXPECT_GT(shots[i]["breakMove"]["mm"].get<double>(), 7.0);
        EXPECT_GE(shots[i]["hold"].get<double>(), shots[i]["breakMove"]["mm"].get<double>() - 0.2);
        if (i > 0) {
            EXPECT_NEAR(shots[i]["split"].get<double>(), gaps[i] / 60.0, 0.0015);
            EXPECT_NEAR(shots[i]["time"].get<double>() - shots[i - 1]["time"].get<double>(),
                        shots[i]["split"].get<double>(), 0.0015);
        }
    }

    const SimProcess history = SimProcess::RunArguments({"--history", "--data-dir", data.path.string()});
    ASSERT_EQ(history.exitCode, 0) << history.stderrText;
    ASSERT_EQ(history.lines.size(), 1u);
    const auto& entries = history.lines[0]["entries"];
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(entries[0]["shots"].size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_NEAR(entries[0]["shots"][i]["time"].get<double>(), shots[i]["time"].get<double>(), 0.0015);
        EXPECT_NEAR(entries[0]["shots"][i]["breakMove"].get<double>() * 1000, shots[i]["breakMove"]["mm"].get<double>(), 0.15);
        EXPECT_FALSE(entries[0]["shots"][i]["trace"].get<std::string>().empty());
    }
}

} // namespace
