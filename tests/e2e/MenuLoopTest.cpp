// The whole loop through the menu's own controls, headless: choose a weapon, a level, a time and a
// distance by tapping them, start, let the timed round run out, leave the result by its button and
// find the round as a card in the history screen. A weapon stepped to with the showcase's button or
// swipe plays a whole round in the desktop window's size.
#include "SimProcess.h"

#include <gtest/gtest.h>

namespace {

using velkaro::e2e::ScratchDirectory;
using velkaro::e2e::ShellQuote;
using velkaro::e2e::SimProcess;

// From a file: the --script FILE path, where the other tests feed the script on standard input.
SimProcess RunScript(const std::string& script)
{
    const ScratchDirectory dir("velkaro-menu");
    const auto scriptFile = dir.path / "script.jsonl";
    std::ofstream(scriptFile) << script;
    return SimProcess::Run("--script " + ShellQuote(scriptFile.string()));
}

const char* const Options = "Card/List/Viewport/Content/";

std::string Tap(const std::string& object) { return R"({"do":"tap","object":")" + object + "\"}\n"; }

TEST(MenuLoop, TappedChoicesPlayARoundThatLandsInTheHistory)
{
    std::string script = "{\"do\":\"frames\",\"n\":20}\n{\"do\":\"menuState\"}\n";
    script += Tap("MainPanel/WeaponShowcaseArea/WeaponShowcase/WeaponPreviewHost/NextWeaponButton");
    // Over to plinking and back again, so the level choice really runs both ways.
    script += Tap("MainPanel/TargetRow/Button") + Tap(std::string("LevelPopup/") + Options + "LevelOption_1");
    script += "{\"do\":\"menuState\"}\n";
    script += Tap("MainPanel/TargetRow") + Tap(std::string("LevelPopup/") + Options + "LevelOption_0");
    script += Tap("MainPanel/TimeRow/Button") + Tap(std::string("TimePopup/") + Options + "TimeOption_2_pro");
    script += Tap("MainPanel/DistanceRow/Button") + Tap(std::string("DistancePopup/") + Options + "DistanceOption_15");
    script += "{\"do\":\"menuState\"}\n";
    script += Tap("MainPanel/StartRoundButton") + "{\"do\":\"state\"}\n";
    // The "Pro" profile gives the round 10 seconds.
    script += "{\"do\":\"frames\",\"n\":900}\n{\"do\":\"state\"}\n";
    script += Tap("RoundCompletePanel/BackToMenuButton") + "{\"do\":\"state\"}\n";
    script += Tap("MainPanel/HistoryButton") + "{\"do\":\"menuState\"}\n";

    const SimProcess run = RunScript(script);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(run.lines.size(), 7u) << run.stderrText;

    const auto& first = run.lines[0]["menu"];
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["view"], "main");
    const auto& plinking = run.lines[1]["menu"];
    EXPECT_EQ(plinking["rows"]["TargetRow"], "Plinking");
    EXPECT_TRUE(plinking["rows"].contains("TargetCountRow"));
    EXPECT_FALSE(plinking["rows"].contains("DistanceRow"));

    const auto& chosen = run.lines[2]["menu"];
    EXPECT_NE(chosen["weapon"], first["weapon"]) << "the > button did not change the weapon";
    EXPECT_EQ(chosen["rows"]["TargetRow"], "Bullseye 10 shots");
    EXPECT_EQ(chosen["rows"]["TimeRow"], "Pro (10s)");
    EXPECT_EQ(chosen["rows"]["DistanceRow"], "15 yd");
    EXPECT_TRUE(chosen["open"].empty());

    EXPECT_EQ(run.lines[3]["screen"], "range");
    EXPECT_EQ(run.lines[3]["usesTimer"], true);
    EXPECT_EQ(run.lines[4]["screen"], "roundComplete");
    EXPECT_EQ(run.lines[5]["screen"], "menu");
    EXPECT_EQ(run.lines[5]["historyCount"], 1);

    const auto& history = run.lines[6]["menu"];
    EXPECT_EQ(history["view"], "history");
    EXPECT_EQ(history["historyEmptyText"], false);
    std::vector<std::string> headers;
    int cards = 0;
    for (const auto& item : history["history"]) {
        const std::string name = item["name"];
        if (name.rfind("HistoryCard_", 0) == 0) {
            ++cards;
            EXPECT_NE(item["text"].get<std::string>().find("Score 0"), std::string::npos) << item.dump();
            EXPECT_NE(item["details"].get<std::string>().find("Pro"), std::string::npos) << item.dump();
        } else {
            headers.push_back(item["text"]);
        }
    }
    EXPECT_EQ(cards, 1);
    ASSERT_EQ(headers.size(), 3u);
    EXPECT_EQ(headers[2], "15 yd");
}

// The menu shows the M1911 first, so the Glock is reached only after the showcase has measured the
// M1911 at its own scale; the range gun must still be the Glock as its definition places it. In a
// 720 x 1280 window a gun drawn too small leaves too little slide to rack.
TEST(MenuLoop, AWeaponSteppedToInTheShowcasePlaysAWholeRound)
{
    const std::string swipe = R"({"do":"touch","id":0,"phase":"began","x":300,"y":1000}
{"do":"frames","n":1}
{"do":"touch","id":0,"phase":"moved","x":230,"y":1000}
{"do":"frames","n":1}
{"do":"touch","id":0,"phase":"moved","x":160,"y":1002}
{"do":"frames","n":1}
{"do":"touch","id":0,"phase":"ended","x":160,"y":1002}
{"do":"frames","n":1}
)";
    struct Case {
        const char* name;
        std::string choose;
    } cases[] = {{"the > button", Tap("WeaponShowcase/WeaponPreviewHost/NextWeaponButton")},
                 {"a swipe to the left over the preview", swipe}};
    std::string shots;
    for (int i = 0; i < 10; ++i)
        shots += "{\"do\":\"aimAt\",\"x\":0,\"y\":0}\n{\"do\":\"fire\"}\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = "{\"do\":\"screen\",\"width\":720,\"height\":1280}\n{\"do\":\"frames\",\"n\":20}\n" +
                                   c.choose + "{\"do\":\"menuState\"}\n" + Tap("MainPanel/StartRoundButton") +
                                   "{\"do\":\"frames\",\"n\":60}\n{\"do\":\"insertMagazine\"}\n{\"do\":\"rackSlide\"}\n"
                                   "{\"do\":\"state\"}\n{\"do\":\"turnGun\",\"to\":\"aim\"}\n" +
                                   shots +
                                   // The first round's tutorial holds the result until the empty magazine is dropped.
                                   "{\"do\":\"turnGun\",\"to\":\"operate\"}\n{\"do\":\"ejectMagazine\"}\n"
                                   "{\"do\":\"frames\",\"n\":360}\n{\"do\":\"state\"}\n";
        const SimProcess run = RunScript(script);
        ASSERT_EQ(run.exitCode, 0) << run.stderrText;
        ASSERT_EQ(run.lines.size(), 3u) << run.stdoutText;
        EXPECT_EQ(run.lines[0]["menu"]["weapon"], "Glock 19");
        EXPECT_EQ(run.lines[1]["weapon"]["MagazineRounds"], 14) << "the Glock's 15-round magazine, one chambered";
        EXPECT_EQ(run.lines[1]["weapon"]["ChamberRounds"], 1);
        const auto& result = run.lines[2];
        EXPECT_EQ(result["screen"], "roundComplete");
        EXPECT_EQ(result["weapon"]["ShotsFired"], 10);
        EXPECT_GE(result["score"].get<int>(), 80) << "shots aimed at the centre from 25 yd";
    }
}

TEST(MenuLoop, TapOnAHiddenOrCoveredControlIsAnError)
{
    const SimProcess hidden = RunScript("{\"do\":\"frames\",\"n\":20}\n" + Tap("DistancePopup/CloseButton"));
    EXPECT_EQ(hidden.exitCode, 2);
    EXPECT_NE(hidden.stderrText.find("no active interface object"), std::string::npos) << hidden.stderrText;

    // With the type popup open, the start button underneath cannot be reached.
    const SimProcess covered = RunScript("{\"do\":\"frames\",\"n\":20}\n" + Tap("MainPanel/TargetRow/Button") +
                                         Tap("MainPanel/StartRoundButton"));
    EXPECT_EQ(covered.exitCode, 2);
    EXPECT_NE(covered.stderrText.find("is covered by"), std::string::npos) << covered.stderrText;
}

} // namespace
