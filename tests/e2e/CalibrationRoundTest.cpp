// velkaro-sim drives a sight calibration round and a normal round after it: the calibration round pins
// the aim on the target and keeps the gun in the aiming pose, its pads and "CALIBRATE" button store the
// adjusted sights for the weapon in the settings file, and the next round aims freely again.
#include "SimProcess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using velkaro::e2e::ScratchDirectory;
using velkaro::e2e::ShellQuote;
using velkaro::e2e::SimProcess;

double Signed(double degrees) { return degrees > 180 ? degrees - 360 : degrees; }

TEST(CalibrationRound, PinsTheAimStoresTheWeaponsSightsAndTheNextRoundAimsFreely)
{
    const ScratchDirectory dataDir("velkaro-calibration");
    const std::string script = R"(# wait for the menu
{"do":"frames","n":120}
{"do":"select","weapon":"m1911","calibration":true}
{"do":"start"}
{"do":"frames","n":60}
{"do":"state"}
# turning the phone moves nothing while the aim is pinned
{"do":"attitude","euler":[12,25,0]}
{"do":"frames","n":30}
{"do":"state"}
{"do":"tapUi","object":"RearSightPad/UpButton"}
{"do":"tapUi","object":"RearSightPad/UpButton"}
{"do":"tapUi","object":"CalibrationButton"}
{"do":"frames","n":5}
{"do":"back"}
{"do":"frames","n":5}
{"do":"state"}
{"do":"select","calibration":false}
{"do":"start"}
{"do":"frames","n":60}
{"do":"attitude","euler":[-10,30,0]}
{"do":"frames","n":120}
{"do":"state"}
)";
    const auto scriptFile = dataDir.path / "script.jsonl";
    std::ofstream(scriptFile) << script;
    const SimProcess run =
        SimProcess::Run("--script " + ShellQuote(scriptFile.string()) + " --data-dir " + ShellQuote(dataDir.path.string()));
    const std::vector<nlohmann::json>& lines = run.lines;
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(lines.size(), 4u);
    const auto pitch = [&](size_t i) { return Signed(lines[i]["aim"]["euler"][0].get<double>()); };
    const auto yaw = [&](size_t i) { return Signed(lines[i]["aim"]["euler"][1].get<double>()); };

    // The eye of the default 69 in player (69 x 0.0254 - 0.12 = 1.6326 m, loaded by the menu) looks
    // down at the target centre (1.3716 m) 22.86 m away.
    const double lookDown = std::atan2(69 * 0.0254 - 0.12 - 1.3716, 22.86) * 180 / 3.14159265358979;
    for (size_t i : {0u, 1u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i]["screen"], "range");
        EXPECT_TRUE(lines[i]["aim"]["fixed"].get<bool>());
        EXPECT_NEAR(pitch(i), lookDown, 0.01);
        EXPECT_NEAR(yaw(i), 0, 0.01);
        EXPECT_FALSE(lines[i]["gunRotated"].get<bool>()) << "the gun stays in the aiming pose";
        EXPECT_EQ(lines[i]["weapon"]["ChamberRounds"], 1) << "ready to fire without a magazine drill";
    }
    EXPECT_EQ(lines[2]["screen"], "menu");
    EXPECT_EQ(lines[2]["historyCount"], 0) << "a calibration round is not recorded";

    EXPECT_EQ(lines[3]["screen"], "range");
    EXPECT_FALSE(lines[3]["aim"]["fixed"].get<bool>());
    // The aim follows the device again, turned by the small rest offset that puts the recentred
    // device's sights on the target (about the look-down above).
    EXPECT_LT(pitch(3), -5) << lines[3];
    for (int axis = 0; axis < 2; ++axis)
        EXPECT_NEAR(lines[3]["aim"]["euler"][axis].get<double>(), lines[3]["sensor"]["euler"][axis].get<double>(), 1.0);

    std::ifstream file(dataDir.path / "settings.json");
    const nlohmann::json stored = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(stored.is_object() && stored.contains("ints") && stored.contains("floats")) << stored.dump();
    const nlohmann::json& settings = stored["floats"];
    const std::string scope = "gyro.calibration.scope.m1911.";
    EXPECT_EQ(stored["ints"].value(scope + "active", 0), 1) << stored.dump();
    // Two presses of the rear "^": two pixels of the 2400-pixel screen at the rear sight's 0.6 m with
    // the 58 degree view, from the default of the notch on the line of sight.
    const double pixel = 2 * 0.6 * std::tan(29 * 3.14159265358979 / 180) / 2400;
    EXPECT_NEAR(settings[scope + "offset.y"].get<double>(), 2 * pixel, 1e-6);
    EXPECT_NEAR(settings[scope + "rot.x"].get<double>(), 0, 1e-6);
    for (const auto& group : stored)
        for (const auto& [key, value] : group.items())
            EXPECT_TRUE(key.rfind("gyro.calibration.", 0) != 0 || key.rfind(scope, 0) == 0) << key;
}

} // namespace
