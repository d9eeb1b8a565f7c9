// Whole range sessions played headless through velkaro-sim: the pause screen and the back key, the
// timer standing still while paused, the calibration round's back key, a timed round running out into
// the round-complete panel and back to the menu with its record, a player action that cannot be carried
// out, untimed plinking's "Back" turning to "End", and a full bullseye round through the gestures.
#include "SimProcess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using velkaro::e2e::ScratchDirectory;
using velkaro::e2e::ShellQuote;
using velkaro::e2e::SimProcess;

SimProcess RunSimScript(const std::filesystem::path& dataDir, const std::string& script)
{
    return SimProcess::Run("--script - --data-dir " + ShellQuote(dataDir.string()), script);
}

TEST(RangeSessionFlow, BackKeyOpensAndClosesThePauseScreen)
{
    ScratchDirectory dir("velkaro-session-back");
    const auto run = RunSimScript(dir.path, R"({"do":"start"}
{"do":"frames","n":30}
{"do":"state"}
{"do":"back"}
{"do":"state"}
{"do":"frames","n":60}
{"do":"state"}
{"do":"back"}
{"do":"state"}
)");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_EQ(run.lines[0]["screen"], "range");
    EXPECT_EQ(run.lines[0]["tutorialStep"], 1) << "a first round starts the tutorial at the magazine";
    EXPECT_EQ(run.lines[1]["screen"], "paused");
    EXPECT_EQ(run.lines[2]["screen"], "paused");
    EXPECT_EQ(run.lines[2]["time"], run.lines[1]["time"]) << "game time stands still while paused";
    EXPECT_EQ(run.lines[3]["screen"], "range");
}

TEST(RangeSessionFlow, TimedRoundPausedForThirtySecondsKeepsItsRemainingTime)
{
    ScratchDirectory dir("velkaro-session-timer");
    const auto run = RunSimScript(dir.path, R"({"do":"select","timeProfile":1}
{"do":"start"}
{"do":"frames","n":60}
{"do":"pause"}
{"do":"state"}
{"do":"frames","n":1800}
{"do":"state"}
{"do":"resume"}
{"do":"frames","n":60}
{"do":"state"}
)");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(run.lines.size(), 3u);
    const auto remaining = [&](size_t i) { return run.lines[i]["timeRemaining"].get<double>(); };
    EXPECT_TRUE(run.lines[0]["usesTimer"].get<bool>());
    EXPECT_EQ(run.lines[0]["screen"], "paused");
    EXPECT_GT(remaining(0), 0);
    EXPECT_EQ(remaining(1), remaining(0)) << "30 s on the pause screen";
    EXPECT_EQ(run.lines[2]["screen"], "range");
    EXPECT_NEAR(remaining(2), remaining(1) - 61.0 / 60.0, 0.05) << "the countdown goes on after resuming";
}

TEST(RangeSessionFlow, CalibrationBackReturnsAtOnceAndRecordsNothing)
{
    ScratchDirectory dir("velkaro-session-calibration");
    const auto run = RunSimScript(dir.path, R"({"do":"select","calibration":true}
{"do":"start"}
{"do":"frames","n":30}
{"do":"state"}
{"do":"back"}
{"do":"state"}
)");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_EQ(run.lines[0]["screen"], "range");
    EXPECT_FALSE(run.lines[0].contains("tutorialStep")) << "no tutorial in the calibration round";
    EXPECT_EQ(run.lines[1]["screen"], "menu") << "no pause screen on the way";
    EXPECT_EQ(run.lines[1]["historyCount"], 0);
}

TEST(RangeSessionFlow, TimedRoundRunsOutIntoTheResultAndIsRecordedOnTheWayBack)
{
    ScratchDirectory dir("velkaro-session-timeout");
    const auto run = RunSimScript(dir.path, R"({"do":"select","timeProfile":1}
{"do":"start"}
{"do":"state"}
{"do":"frames","n":3600}
{"do":"state"}
{"do":"fire"}
)");
    ASSERT_EQ(run.exitCode, 1) << "the gun does not fire once the round is over";
    EXPECT_NE(run.stderrText.find("script line 6: the gun cannot fire now"), std::string::npos) << run.stderrText;
    ASSERT_EQ(run.lines.size(), 2u);
    const double limit = run.lines[0]["timeRemaining"].get<double>();
    ASSERT_GT(limit, 0);
    ASSERT_LT(limit, 3600 / 60.0) << "the script outlasts the shortest timed profile";
    EXPECT_EQ(run.lines[1]["screen"], "roundComplete");
    EXPECT_EQ(run.lines[1]["timeRemaining"], 0.0);

    const auto back = RunSimScript(dir.path, R"({"do":"select","timeProfile":1}
{"do":"start"}
{"do":"frames","n":3600}
{"do":"endRange"}
{"do":"state"}
)");
    ASSERT_EQ(back.exitCode, 0) << back.stderrText;
    ASSERT_EQ(back.lines.size(), 1u);
    EXPECT_EQ(back.lines[0]["screen"], "menu");
    EXPECT_EQ(back.lines[0]["historyCount"], 1) << "a round ended by its rules is recorded";
    const auto history = SimProcess::Run("--history --data-dir " + ShellQuote(dir.path.string()));
    ASSERT_EQ(history.exitCode, 0) << history.stderrText;
    ASSERT_EQ(history.lines.size(), 1u);
    ASSERT_EQ(history.lines[0]["entries"].size(), 1u);
}

TEST(RangeSessionFlow, PlayerActionsNeedTheirPoseAndFailWithExitCodeOne)
{
    ScratchDirectory dir("velkaro-session-actions");
    // A round starts with the gun side-on: it cannot be aimed before it is turned.
    const auto run = RunSimScript(dir.path, R"({"do":"start"}
{"do":"frames","n":30}
{"do":"aimAt","x":0,"y":0}
)");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.stderrText.find("script line 3: the gun is side-on; turn it to aim first"), std::string::npos)
        << run.stderrText;
    const auto bad = RunSimScript(dir.path, R"({"do":"turnGun","to":"sideways"}
)");
    EXPECT_EQ(bad.exitCode, 2) << "a malformed line is a usage error";
}

TEST(RangeSessionFlow, TurnAimAndFireThroughGesturesAndAttitude)
{
    ScratchDirectory dir("velkaro-session-aim");
    const auto run = RunSimScript(dir.path, R"({"do":"start"}
{"do":"frames","n":30}
{"do":"turnGun","to":"aim"}
{"do":"aimAt","x":0,"y":0}
{"do":"state"}
{"do":"aimAt","x":0.1,"y":-0.05}
{"do":"state"}
{"do":"fire"}
{"do":"state"}
{"do":"turnGun","to":"operate"}
{"do":"state"}
)");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_FALSE(run.lines[0]["gunRotated"].get<bool>());
    // 10 cm right and 5 cm down on a face 25 yards away: the aim turns that far right and down.
    const auto turn = [&](int axis) {
        const double d = run.lines[1]["aim"]["euler"][axis].get<double>() - run.lines[0]["aim"]["euler"][axis].get<double>();
        return std::remainder(d, 360.0);
    };
    const double degrees = 180 / 3.14159265358979;
    EXPECT_NEAR(turn(0), std::atan2(0.05, 22.86) * degrees, 0.02);
    EXPECT_NEAR(turn(1), std::atan2(0.1, 22.86) * degrees, 0.02);
    // An empty gun clicks: the press is used, nothing is fired.
    EXPECT_EQ(run.lines[2]["weapon"]["ShotsFired"], 0);
    EXPECT_TRUE(run.lines[3]["gunRotated"].get<bool>());
}

} // namespace

namespace {

std::string AimedShots(int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "{\"do\":\"aimAt\",\"x\":0,\"y\":0}\n{\"do\":\"fire\"}\n";
    return lines;
}

} // namespace

// The whole manual of arms through the gestures: an empty gun loaded and racked, seven shots to lock-back,
// the magazine dropped and a fresh one seated, the slide released, the last three shots, the result and
// back to the menu with the round in the history.
TEST(RangeSessionFlow, TenShotBullseyeRoundFromAnEmptyGunToTheHistory)
{
    ScratchDirectory dir("velkaro-session-full-round");
    const std::string script = "{\"do\":\"start\"}\n{\"do\":\"frames\",\"n\":90}\n{\"do\":\"insertMagazine\"}\n"
                               "{\"do\":\"rackSlide\"}\n{\"do\":\"turnGun\",\"to\":\"aim\"}\n" +
                               AimedShots(7) +
                               "{\"do\":\"state\"}\n{\"do\":\"turnGun\",\"to\":\"operate\"}\n{\"do\":\"ejectMagazine\"}\n"
                               "{\"do\":\"frames\",\"n\":90}\n{\"do\":\"insertMagazine\"}\n{\"do\":\"releaseSlide\"}\n"
                               "{\"do\":\"turnGun\",\"to\":\"aim\"}\n" +
                               AimedShots(3) + "{\"do\":\"frames\",\"n\":240}\n{\"do\":\"state\"}\n{\"do\":\"endRange\"}\n"
                               "{\"do\":\"frames\",\"n\":5}\n{\"do\":\"state\"}\n";
    const auto run = RunSimScript(dir.path, script);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(run.lines.size(), 3u);
    const auto& locked = run.lines[0];
    EXPECT_EQ(locked["weapon"]["ShotsFired"], 7);
    EXPECT_EQ(locked["weapon"]["IsSlideLocked"], true) << "the last round of the magazine locks the slide back";
    EXPECT_EQ(locked["tutorialStep"], 7) << "a first round's tutorial now asks to turn the gun side-on";
    const auto& result = run.lines[1];
    EXPECT_EQ(result["screen"], "roundComplete");
    EXPECT_EQ(result["weapon"]["ShotsFired"], 10);
    EXPECT_EQ(result["tutorialStep"], 9) << "the tutorial walked the round to its end";
    EXPECT_GE(result["score"].get<int>(), 80) << "shots aimed at the centre from 25 yd";
    const auto& menu = run.lines[2];
    EXPECT_EQ(menu["screen"], "menu");
    EXPECT_EQ(menu["lastScore"], result["score"]);
    EXPECT_EQ(menu["historyCount"], 1);
    const auto history = SimProcess::Run("--history --data-dir " + ShellQuote(dir.path.string()));
    ASSERT_EQ(history.exitCode, 0) << history.stderrText;
    ASSERT_EQ(history.lines.size(), 1u);
    ASSERT_EQ(history.lines[0]["entries"].size(), 1u);
    EXPECT_EQ(history.lines[0]["entries"][0]["score"], result["score"]);
}

// Untimed plinking: the bottom button leaves the range ("Back") until a hit has scored; the bullet scores
// frames after its shot, and the button turns to "End" as it lands, so a single hit can end the round
// (after the cease-fire call). The round is not kept in the history.
TEST(RangeSessionFlow, UntimedPlinkingBackTurnsToEndWithTheFirstHitThatScores)
{
    ScratchDirectory dir("velkaro-session-plinking-end");
    const auto run = RunSimScript(dir.path, R"({"do":"select","level":"indoor_range_plinking","timeProfile":0}
{"do":"start"}
{"do":"frames","n":90}
{"do":"insertMagazine"}
{"do":"rackSlide"}
{"do":"turnGun","to":"aim"}
{"do":"state"}
{"do":"aimAt","object":"PlateRack_Plate_01"}
{"do":"fire"}
{"do":"state"}
{"do":"tapUi","object":"BottomBar/BackButton"}
{"do":"frames","n":30}
{"do":"state"}
{"do":"frames","n":210}
{"do":"state"}
{"do":"endRange"}
{"do":"frames","n":5}
{"do":"state"}
)");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(run.lines.size(), 5u);
    const auto& ready = run.lines[0];
    EXPECT_FALSE(ready["usesTimer"].get<bool>());
    EXPECT_EQ(ready["hudBackLabel"], "Back");
    const auto& firstHit = run.lines[1];
    EXPECT_GT(firstHit["score"].get<int>(), 0) << "the first plate was hit";
    EXPECT_EQ(firstHit["hudBackLabel"], "End") << "as soon as the hit has scored, not a shot later";
    EXPECT_EQ(run.lines[2]["screen"], "ceaseFire") << "\"End\" completes the round with its one hit";
    EXPECT_EQ(run.lines[3]["screen"], "roundComplete");
    EXPECT_EQ(run.lines[4]["screen"], "menu");
    EXPECT_EQ(run.lines[4]["historyCount"], 0) << "untimed plinking rounds are not recorded";
}
