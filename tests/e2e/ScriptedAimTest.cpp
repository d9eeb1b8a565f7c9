// velkaro-sim driven by a script of attitude readings and touches: the aim follows the device, holds
// still under a finger and returns to the device after it lifts; without one, a captured pointer aims.
#include "SimProcess.h"

#include <gtest/gtest.h>

namespace {

using velkaro::e2e::SimProcess;

// Euler angle in (-180, 180].
double Signed(double degrees) { return degrees > 180 ? degrees - 360 : degrees; }

TEST(ScriptedAim, AttitudeSequenceMovesTheAim)
{
    const std::string script = R"(# the first reading is the reference pose
{"do":"attitude","euler":[0,0,0]}
{"do":"frames","n":5}
{"do":"attitude","euler":[0,20,0]}
{"do":"frames","n":1}
{"do":"state"}
{"do":"frames","n":179}
{"do":"state"}
{"do":"touch","id":0,"phase":"began","x":540,"y":900}
{"do":"attitude","euler":[-10,-15,0]}
{"do":"frames","n":60}
{"do":"state"}
{"do":"touch","id":0,"phase":"ended","x":540,"y":900}
{"do":"frames","n":300}
)";
    const SimProcess run = SimProcess::Run("--state", script);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 4u);
    for (const auto& line : run.lines)
        ASSERT_TRUE(line.contains("aim")) << line;

    const auto yaw = [&](size_t i) { return Signed(run.lines[i]["aim"]["euler"][1].get<double>()); };
    const auto pitch = [&](size_t i) { return Signed(run.lines[i]["aim"]["euler"][0].get<double>()); };
    EXPECT_NEAR(yaw(0), 2.0, 0.1) << "one smoothed frame moves a tenth of the way";
    EXPECT_NEAR(yaw(1), 20.0, 0.05);
    EXPECT_NEAR(yaw(2), 20.0, 0.01) << "held under the finger";
    EXPECT_TRUE(run.lines[2]["aim"]["frozen"].get<bool>());
    EXPECT_EQ(run.lines[2]["touches"], 1);
    EXPECT_NEAR(yaw(3), -15.0, 0.1) << "back on the device after the finger lifts";
    EXPECT_NEAR(pitch(3), -10.0, 0.1);
    EXPECT_TRUE(run.lines[3]["sensor"]["gyro"].get<bool>());
}

// Each round takes the pose the last one ended in as its reference; the scripted player's aim must not
// roll a little more with every round until it can no longer settle on the target.
TEST(ScriptedAim, RoundAfterRoundTheAimNeverRolls)
{
    const auto shots = [](int count) {
        std::string lines;
        for (int shot = 0; shot < count; ++shot)
            lines += "{\"do\":\"aimAt\",\"x\":0,\"y\":0}\n{\"do\":\"fire\"}\n";
        return lines;
    };
    const std::string round = "{\"do\":\"start\"}\n{\"do\":\"frames\",\"n\":90}\n{\"do\":\"insertMagazine\"}\n"
                              "{\"do\":\"rackSlide\"}\n{\"do\":\"turnGun\",\"to\":\"aim\"}\n" + shots(7) +
                              "{\"do\":\"turnGun\",\"to\":\"operate\"}\n{\"do\":\"ejectMagazine\"}\n{\"do\":\"frames\",\"n\":90}\n"
                              "{\"do\":\"insertMagazine\"}\n{\"do\":\"releaseSlide\"}\n{\"do\":\"turnGun\",\"to\":\"aim\"}\n" +
                              shots(3) + "{\"do\":\"frames\",\"n\":240}\n{\"do\":\"state\"}\n{\"do\":\"endRange\"}\n"
                              "{\"do\":\"frames\",\"n\":5}\n";
    std::string script;
    for (int i = 0; i < 4; ++i)
        script += round;
    const SimProcess run = SimProcess::Run("--script -", script);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(run.lines.size(), 4u);
    for (const auto& line : run.lines)
        EXPECT_NEAR(Signed(line["sensor"]["euler"][2].get<double>()), 0.0, 1e-3) << line["sensor"];
}

// Without a gyroscope the pointer aims only while the round holds it: in the aiming pose, not side-on,
// not paused. A captured pointer's motion is what a recording of the desktop replays.
TEST(ScriptedAim, TheDesktopPointerAimsOnlyWhileCapturedInTheAimingPose)
{
    const std::string script = R"({"do":"start"}
{"do":"frames","n":90}
{"do":"mouse","dx":50,"dy":0}
{"do":"frames","n":60}
{"do":"state"}
{"do":"insertMagazine"}
{"do":"rackSlide"}
{"do":"turnGun","to":"aim"}
{"do":"frames","n":2}
{"do":"state"}
{"do":"mouse","dx":50,"dy":0}
{"do":"frames","n":120}
{"do":"state"}
{"do":"pause"}
{"do":"mouse","dx":-50,"dy":0}
{"do":"frames","n":10}
{"do":"resume"}
{"do":"frames","n":120}
{"do":"state"}
)";
    const SimProcess run = SimProcess::Run("--script -", script);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(run.lines.size(), 4u);
    const auto yaw = [&](size_t i) { return Signed(run.lines[i]["aim"]["euler"][1].get<double>()); };
    EXPECT_FALSE(run.lines[0]["pointerCaptured"].get<bool>()) << "side-on the pointer is a finger";
    EXPECT_NEAR(yaw(0), 0, 0.01);
    EXPECT_TRUE(run.lines[1]["pointerCaptured"].get<bool>());
    const double before = yaw(1);
    EXPECT_NEAR(yaw(2) - before, 5, 0.1) << "50 px of captured motion turn the aim 5 degrees";
    EXPECT_NEAR(yaw(3), yaw(2), 0.01) << "paused, the pointer reaches for the pause screen and does not aim";
    EXPECT_TRUE(run.lines[3]["pointerCaptured"].get<bool>());
}

TEST(ScriptedAim, BadLinesAreRefusedWithUsageExit)
{
    for (const char* line : {"not json", R"({"do":"teleport"})", R"({"do":"frames","n":-1})",
                             R"({"do":"attitude","euler":[1,2]})", R"({"do":"touch","phase":"sideways","x":0,"y":0})",
                             R"({"do":"key","key":"NoSuchKey"})"}) {
        const SimProcess run = SimProcess::Run("--script -", std::string(line) + "\n");
        EXPECT_EQ(run.exitCode, 2) << line;
    }
}

} // namespace
