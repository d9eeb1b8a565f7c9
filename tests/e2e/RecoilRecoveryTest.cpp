// Recoil through the whole game: the device held perfectly still after one aim, a string of shots half
// a second apart at 10 yards stays in the black with either pistol, because the muzzle comes back to
// the hold after each shot; and the trigger takes presses as fast as a shooter's practical splits.
#include "SimProcess.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using velkaro::e2e::ScratchDirectory;
using velkaro::e2e::ShellQuote;
using velkaro::e2e::SimProcess;

TEST(RecoilRecovery, FiveShotsHalfASecondApartFromOneHoldAllLandInTheBlack)
{
    struct Case {
        const char* weapon;
        int seed;
    };
    for (const Case c : {Case{"m1911", 1}, Case{"m1911", 2}, Case{"glock19", 1}, Case{"glock19", 2}}) {
        SCOPED_TRACE(std::string(c.weapon) + " seed " + std::to_string(c.seed));
        ScratchDirectory dir("velkaro-recoil-recovery");
        std::string script = "{\"do\":\"seed\",\"value\":" + std::to_string(c.seed) + "}\n" +
                             "{\"do\":\"select\",\"weapon\":\"" + c.weapon + "\",\"distanceYards\":10}\n" +
                             R"({"do":"start"}
{"do":"frames","n":90}
{"do":"insertMagazine"}
{"do":"rackSlide"}
{"do":"turnGun","to":"aim"}
{"do":"aimAt","x":0,"y":0}
{"do":"frames","n":30}
)";
        // A shot takes the press and the bullet's flight (a few frames) and one more; the rest of the
        // half second is waited out with the device still.
        for (int shot = 0; shot < 5; ++shot)
            script += "{\"do\":\"fire\"}\n{\"do\":\"state\"}\n{\"do\":\"frames\",\"n\":25}\n";
        const SimProcess run = SimProcess::Run("--script - --data-dir " + ShellQuote(dir.path.string()), script);
        ASSERT_EQ(run.exitCode, 0) << run.stderrText;
        ASSERT_EQ(run.lines.size(), 5u);
        int scored = 0;
        for (size_t i = 0; i < run.lines.size(); ++i) {
            const auto& line = run.lines[i];
            const int score = line["score"].get<int>();
            EXPECT_GE(score - scored, 9) << "shot " << i + 1 << " outside the black (9 ring and in)";
            scored = score;
            if (i > 0) {
                EXPECT_NEAR(line["time"].get<double>() - run.lines[i - 1]["time"].get<double>(), 0.5, 0.02);
            }
        }
        EXPECT_TRUE(run.lines.back()["hasGroup"].get<bool>());
    }
}

TEST(RecoilRecovery, TheCooldownIsTheActionsCycleNotALimitOnTheShooter)
{
    for (const char* weapon : {"m1911", "glock19"}) {
        SCOPED_TRACE(weapon);
        ScratchDirectory dir("velkaro-recoil-splits");
        // Two presses 0.15 s apart (a fast practical split), then one a tenth of a second later.
        const std::string script = std::string("{\"do\":\"select\",\"weapon\":\"") + weapon + "\"}\n" +
                                   R"({"do":"start"}
{"do":"frames","n":90}
{"do":"insertMagazine"}
{"do":"rackSlide"}
{"do":"turnGun","to":"aim"}
{"do":"volume"}
{"do":"frames","n":7}
{"do":"volume"}
{"do":"frames","n":4}
{"do":"volume"}
{"do":"frames","n":30}
{"do":"state"}
)";
        const SimProcess run = SimProcess::Run("--script - --data-dir " + ShellQuote(dir.path.string()), script);
        ASSERT_EQ(run.exitCode, 0) << run.stderrText;
        ASSERT_EQ(run.lines.size(), 1u);
        EXPECT_EQ(run.lines[0]["weapon"]["ShotsFired"], 3);
    }
}

} // namespace
