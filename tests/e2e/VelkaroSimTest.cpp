// Runs the built headless runner as a player's tools would and checks what it prints.
#include "SimProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using velkaro::e2e::OrderedSimProcess;

// Key order is part of the check: Keys() returns a vector, and comparing it with this list fails
// on a missing, extra or moved field. A field added to the printed weapon object must be added
// here at the same place.
const std::vector<std::string> WeaponKeys = {"MagazineRounds", "ChamberRounds",   "SpareMagazines", "IsSlideLocked",
                                             "HasMagazine",    "IsHammerCocked",  "ShotsFired",     "ShotsRemaining",
                                             "IsRoundComplete", "NeedsRack",      "IsEmpty"};

// Reads the keys in the order they were printed, which works because ordered_json keeps insertion
// order. Plain nlohmann::json would sort them by name and hide a change of order.
std::vector<std::string> Keys(const nlohmann::ordered_json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

TEST(VelkaroSimTest, FramesPrintsTheComposedStartUp)
{
    const OrderedSimProcess run = OrderedSimProcess::RunArguments({"--frames", "10"});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    // A fatal check, because lines[0] is read next and does not exist when nothing was printed.
    ASSERT_EQ(run.lines.size(), 1u) << run.stdoutText;
    const nlohmann::ordered_json& j = run.lines[0];
    EXPECT_EQ(j["initialized"], true);
    EXPECT_EQ(j["rootName"], "RuntimeBootstrap");
    const std::vector<std::string> expectedStart = {"AppBootstrap", "GameState",   "SensorInputService", "AimSolver",
                                                    "RangeGestureInput", "WeaponState", "WeaponController"};
    const auto components = j["components"].get<std::vector<std::string>>();
    // The size is checked first because std::equal with three iterators may read as many entries
    // from components as expectedStart holds. Only this prefix is fixed, so further components
    // after it do not fail the test.
    ASSERT_GE(components.size(), expectedStart.size());
    EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), components.begin())) << j["components"];
    EXPECT_EQ(j["activeWeaponId"], "m1911");
    EXPECT_EQ(j["weapons"], nlohmann::ordered_json::array({"m1911", "glock19"}));

    const nlohmann::ordered_json& w = j["weapon"];
    EXPECT_EQ(Keys(w), WeaponKeys) << w;
    // Seven rounds in the magazine and none in the chamber go together with NeedsRack being true
    // below.
    EXPECT_EQ(w["MagazineRounds"], 7);
    EXPECT_EQ(w["ChamberRounds"], 0);
    EXPECT_EQ(w["SpareMagazines"], 2147483647);
    EXPECT_EQ(w["HasMagazine"], true);
    EXPECT_EQ(w["ShotsRemaining"], 10);
    EXPECT_EQ(w["NeedsRack"], true);
}

TEST(VelkaroSimTest, WeaponOpsPrintsOneLinePerOperation)
{
    // ConfigureRound:2:true sets a round of two shots, which is why the third pull is refused
    // although cartridges are left. Both racks meet an empty chamber, so ejectedChambered is false
    // each time.
    const OrderedSimProcess run = OrderedSimProcess::RunArguments(
        {"--weapon", "glock19", "--weapon-ops",
         "ConfigureRound:2:true,ResetWeapon,TryEjectMagazine,RackSlide,TryInsertFreshMagazine,"
         "RackSlide,TryPullTrigger,TryPullTrigger,TryPullTrigger,TryReleaseSlide"});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    // Fatal, since expected has ten rows and is indexed by output line below; an eleventh line
    // would read past its end.
    ASSERT_EQ(run.lines.size(), 10u) << run.stdoutText;

    struct Expected {
        const char* op;
        // A nullptr here becomes JSON null, the result expected of ConfigureRound and ResetWeapon,
        // which report neither true nor false.
        nlohmann::ordered_json result;
        const char* extra; // "ejectedChambered", "fired" or ""
        bool extraValue;
    };
    const Expected expected[] = {
        {"ConfigureRound", nullptr, "", false},    {"ResetWeapon", nullptr, "", false},
        {"TryEjectMagazine", true, "", false},     {"RackSlide", true, "ejectedChambered", false},
        {"TryInsertFreshMagazine", true, "", false}, {"RackSlide", true, "ejectedChambered", false},
        {"TryPullTrigger", true, "fired", true},   {"TryPullTrigger", true, "fired", true},
        {"TryPullTrigger", false, "fired", false}, {"TryReleaseSlide", false, "", false},
    };
    for (size_t i = 0; i < run.lines.size(); ++i) {
        const nlohmann::ordered_json& line = run.lines[i];
        SCOPED_TRACE(line.dump());
        // The optional key belongs between result and weapon, so the list is built in that order
        // for the ordered comparison.
        std::vector<std::string> keys = {"op", "result"};
        if (*expected[i].extra)
            keys.push_back(expected[i].extra);
        keys.push_back("weapon");
        EXPECT_EQ(Keys(line), keys);
        EXPECT_EQ(line["op"], expected[i].op);
        EXPECT_EQ(line["result"], expected[i].result);
        if (*expected[i].extra) {
            EXPECT_EQ(line[expected[i].extra], expected[i].extraValue);
        }
        EXPECT_EQ(Keys(line["weapon"]), WeaponKeys);
    }
    const nlohmann::ordered_json& last = run.lines.back()["weapon"];
    // The second rack takes one of 15 rounds into the chamber and leaves 14. Each of the two shots
    // then refills the chamber from the magazine: 13, then 12, with one still chambered.
    EXPECT_EQ(last["MagazineRounds"], 12) << "a 15-round magazine, one chambered, two fired";
    EXPECT_EQ(last["ChamberRounds"], 1);
    EXPECT_EQ(last["ShotsFired"], 2);
    EXPECT_EQ(last["ShotsRemaining"], 0);
    EXPECT_EQ(last["IsRoundComplete"], true);
    EXPECT_EQ(last["IsHammerCocked"], true) << "the refused pull left the hammer up";
}

TEST(VelkaroSimTest, BadCommandLinesExitTwoWithAMessage)
{
    // Several rows put a valid RackSlide before the faulty part. If operations ran as they were
    // parsed, that first one would already have printed a line, and the empty stdout check below
    // would catch it.
    const std::vector<std::vector<std::string>> bad = {
        {"--weapon-ops", "RackSlide,Rack"},
        {"--weapon-ops", "RackSlide:1"},
        {"--weapon-ops", "ConfigureRound:ten:true"},
        {"--weapon-ops", "ConfigureRound:10"},
        {"--weapon-ops", "RackSlide,,TryPullTrigger"},
        {"--weapon-ops", "RackSlide", "--weapon", "p226"},
        {"--weapon-ops", "RackSlide", "--shots", "3"},
        {"--frames", "10", "--bogus"},
        {"--frames"},
        {"--frames", "ten"},
        {"trajectory", "--table", "extra"},
        {"--rules", "--history"},
    };
    for (const auto& args : bad) {
        const OrderedSimProcess run = OrderedSimProcess::RunArguments(args);
        SCOPED_TRACE(args.back());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.stdoutText.empty()) << "nothing runs before the whole command line is checked";
        EXPECT_NE(run.stderrText.find("velkaro-sim: "), std::string::npos) << run.stderrText;
    }
}

TEST(VelkaroSimTest, HelpListsEveryModeAndVersionPrintsTheProjectVersion)
{
    for (const char* flag : {"--help", "-h"}) {
        SCOPED_TRACE(flag);
        const OrderedSimProcess run = OrderedSimProcess::RunArguments({flag});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.stderrText.empty()) << run.stderrText;
        for (const char* mode : {"--frames N", "--weapon-ops", "--script FILE", "--state", "--soak", "trajectory",
                                 "--rules", "--history", "--menu-shots DIR", "--fire-at", "--table", "--data-dir DIR"})
            EXPECT_NE(run.stdoutText.find(mode), std::string::npos) << mode;
    }
    // Each picture mode's size line names that mode's own default.
    const OrderedSimProcess help = OrderedSimProcess::RunArguments({"--help"});
    // Class template deduction turns each pair into two const char pointers, so all four entries
    // share one type and can form a list despite their different text lengths.
    for (const auto& [mode, size] : {std::pair{"--course-shot FILE", "picture size (default 1280x720)"},
                                     std::pair{"--model PATH", "picture size (default 1200x800)"},
                                     std::pair{"--menu-shots DIR", "picture size (default 720x1280)"},
                                     std::pair{"--focus-shot DIR", "picture size (default 720x1280, at least 64 a side)"}}) {
        // The newlines on both sides match the mode only as a whole line, so a mention of it
        // inside other help text is not taken for its section.
        const size_t at = help.stdoutText.find(std::string("\n") + mode + "\n");
        // Fatal, because substr throws when it is asked to start at npos.
        ASSERT_NE(at, std::string::npos) << mode;
        // A section runs to the next blank line. For the last section next may be npos, and then
        // npos - at exceeds what is left, so substr takes the rest of the text.
        const size_t next = help.stdoutText.find("\n\n", at + 1);
        EXPECT_NE(help.stdoutText.substr(at, next - at).find(size), std::string::npos) << mode;
    }
    // Help wins over a mode on the same line, and nothing of the mode runs.
    const OrderedSimProcess withMode = OrderedSimProcess::RunArguments({"--soak", "--frames", "5", "--help"});
    EXPECT_EQ(withMode.exitCode, 0);
    EXPECT_NE(withMode.stdoutText.find("usage: velkaro-sim"), std::string::npos);

    const OrderedSimProcess version = OrderedSimProcess::RunArguments({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The three literals are joined at compile time, so VELKARO_VERSION has to be a string literal
    // macro.
    EXPECT_EQ(version.stdoutText, "velkaro-sim " VELKARO_VERSION "\n");
}

} // namespace
