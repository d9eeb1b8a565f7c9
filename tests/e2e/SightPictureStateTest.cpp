// The runner's state line says what the eye sees over the sights while a gun is on the range.
#include "ScratchDirectory.h"
#include "SimProcess.h"

#include <gtest/gtest.h>

namespace {

using velkaro::e2e::ScratchDirectory;
using velkaro::e2e::ShellQuote;
using velkaro::e2e::SimProcess;

TEST(SightPictureState, ZeroedSightsAtRestAndNoPictureOnTheMenu)
{
    ScratchDirectory dir("velkaro-sight-picture");
    const auto run = SimProcess::Run("--script - --data-dir " + ShellQuote(dir.path.string()), R"({"do":"state"}
{"do":"select","weapon":"glock19","distanceYards":25}
{"do":"start"}
{"do":"frames","n":30}
{"do":"turnGun","to":"aim"}
{"do":"frames","n":60}
{"do":"state"}
)");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_FALSE(run.lines[0].contains("sightPicture")) << "no gun on the menu";
    // A second after the turn the gun has come to rest in the aiming pose.
    ASSERT_TRUE(run.lines[1].contains("sightPicture")) << run.lines[1];
    const auto& picture = run.lines[1]["sightPicture"];
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_NEAR(picture["postInNotch"][axis].get<double>(), 0, 0.05) << picture;
        EXPECT_NEAR(picture["tipOffsetDeg"][axis].get<double>(), 0, 0.01) << picture;
    }
    // The Glock's 3.4 mm post 153 mm beyond its 4.5 mm notch, seen from 0.6 m behind the notch.
    EXPECT_NEAR(picture["postWidthMrad"].get<double>(), 3.4 / 0.753, 0.02) << picture;
    EXPECT_NEAR(picture["notchWidthMrad"].get<double>(), 4.5 / 0.6, 0.02) << picture;
}

} // namespace
