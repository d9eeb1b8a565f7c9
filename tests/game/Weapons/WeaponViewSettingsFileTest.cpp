/*
 * Checks that the view's tuning values go to JSON text and back without loss, and that bad input
 * falls back to built-in defaults. The first tests parse text directly and look at the result's
 * settings, readable flag and list of problems; the later ones write an asset into a scratch
 * folder and create a view that loads it. Settings are compared through their written text. The
 * log is checked too, since a fallback must be reported and a good load must stay silent.
 */
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "Weapons/WeaponView.h"
#include "Weapons/WeaponViewSettingsFile.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace velkaro {
namespace {

using File = WeaponViewSettingsFile;

// Whole settings compare through their text: every field, in order.
std::string Text(const WeaponViewSettings& s) { return File::Write(s); }

TEST(WeaponViewSettingsFile, TheShippedAssetHoldsTheBuiltInValuesAndLoadsWithoutAWord)
{
    vk::test::TestWorld world;
    vk::test::LogCapture log;
    const std::optional<std::string> text = world.engine().resources().LoadText(std::string(File::ResourcePath));
    ASSERT_TRUE(text);
    // Kept in step by velkaro-assets: a changed default is a changed asset.
    EXPECT_EQ(*text, File::Write({}));
    EXPECT_EQ(Text(File::Load()), Text({}));
    EXPECT_EQ(log.Count("WeaponViewSettings"), 0);
}

TEST(WeaponViewSettingsFile, EveryKindOfFieldSurvivesAWriteAndARead)
{
    // One value of each kind the format has: vector, flag, whole number, range and plain number,
    // including negative ones. Each should differ from its default, or a lost field would go
    // unnoticed.
    WeaponViewSettings s;
    s.kick.recoilOffset = {0.001f, -0.123f, 0.5f};
    s.kick.lockIronSightsOnFire = true;
    s.effects.maxMovingEjections = 3;
    s.effects.casingImpactPitchRange = {0.7f, 1.3f};
    s.hammer.hammerBaseOffsetAngle = -12.345f;
    s.sights.ironSightDistance = 0.55f;
    const File::ReadResult read = File::Parse(File::Write(s));
    EXPECT_TRUE(read.readable);
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(Text(read.settings), Text(s));
    // Compared directly as well: a field that Write left out or rounded would look the same in
    // both texts.
    EXPECT_EQ(read.settings.kick.recoilOffset, s.kick.recoilOffset);
    EXPECT_EQ(read.settings.hammer.hammerBaseOffsetAngle, -12.345f);
}

TEST(WeaponViewSettingsFile, BadMembersKeepTheirDefaultsAndAreNamedWhileGoodOnesAreTaken)
{
    struct Case {
        const char* name;
        const char* text;
        bool readable;
        std::vector<std::string> problems;
    };
    // Problems are expected in the order of the settings' own fields, not of the text:
    // recoilOffset is named before recoilDuration though it comes second in the JSON. Text that
    // cannot be read at all names no member, and 2.5 is refused for a whole number.
    const Case cases[] = {
        {"not JSON", "{\"kick\": ", false, {}},
        {"not an object", "[1, 2]", false, {}},
        {"out of range", R"({"kick": {"recoilDuration": -1, "recoilOffset": [0, 5, 0]}, "effects": {"maxMovingEjections": 2.5}})",
         true, {"kick.recoilOffset", "kick.recoilDuration", "effects.maxMovingEjections"}},
        {"wrong types", R"({"sights": {"alignIronSights": 1, "rearSightPivotOffset": [0, 1]}, "pose": "high"})", true,
         {"sights.alignIronSights", "sights.rearSightPivotOffset", "pose"}},
        {"unknown members", R"({"kick": {"recoilDurationn": 0.1}, "extra": {}})", true,
         {"unknown kick.recoilDurationn", "unknown extra"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const File::ReadResult read = File::Parse(c.text);
        EXPECT_EQ(read.readable, c.readable);
        EXPECT_EQ(read.problems, c.problems);
        EXPECT_EQ(Text(read.settings), Text({}));
    }

    // One bad member does not spoil the rest: the slide's value is taken although the kick's is
    // refused.
    const File::ReadResult partial = File::Parse(R"({"slide": {"rackDuration": 0.5}, "kick": {"recoilDuration": -1}})");
    EXPECT_EQ(partial.settings.slide.rackDuration, 0.5f);
    EXPECT_EQ(partial.settings.kick.recoilDuration, WeaponViewSettings{}.kick.recoilDuration);
}

// A world whose asset root is a scratch folder; the view reads its tuning from there.
class WeaponViewSettingsAssetTest : public ::testing::Test {
protected:
    // The error_code form does not throw, so a folder that was never created or cannot be removed
    // does not end the test run from a destructor.
    ~WeaponViewSettingsAssetTest() override
    {
        std::error_code ec;
        std::filesystem::remove_all(assets, ec);
    }

    void WriteAsset(const std::string& text)
    {
        std::filesystem::create_directories(assets);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a view reads it.
        std::ofstream(assets / (std::string(File::ResourcePath) + ".json")) << text;
    }

    // The view reads its settings while it is being created, so the asset has to be written first.
    WeaponView* CreateView() { return world.scene().CreateObject("Root")->AddComponent<WeaponView>(); }

    // The process id keeps test runs side by side out of each other's folders. Declared before
    // `world`, which takes it as its asset root, because members are initialised in this order.
    std::filesystem::path assets =
        std::filesystem::temp_directory_path() / ("velkaro-view-settings-" + std::to_string(::getpid()));
    vk::test::TestWorld world{assets};
    vk::test::LogCapture log;
};

TEST_F(WeaponViewSettingsAssetTest, ANewViewTakesTheAssetsValues)
{
    WriteAsset(R"({"slide": {"rackDuration": 0.5}, "effects": {"maxMovingEjections": 2}})");
    const WeaponView* view = CreateView();
    EXPECT_EQ(view->settings.slide.rackDuration, 0.5f);
    EXPECT_EQ(view->settings.effects.maxMovingEjections, 2);
    EXPECT_EQ(log.Count("WeaponViewSettings"), 0);
}

TEST_F(WeaponViewSettingsAssetTest, AMissingOrBrokenAssetLeavesTheBuiltInValuesWithOneLine)
{
    struct Case {
        const char* name;
        const char* text; // nullptr: no file
        const char* logged;
    };
    for (const Case c : {Case{"missing", nullptr, "missing"}, Case{"malformed", "{\"slide\": {", "not a readable JSON object"},
                         Case{"out of range", R"({"slide": {"rackDuration": 99}})", "slide.rackDuration"}}) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file, so the "missing" one is truly missing and no earlier
        // text is read again.
        std::filesystem::remove_all(assets);
        if (c.text)
            WriteAsset(c.text);
        // Emptied so that the counts below belong to this case alone.
        log.lines.clear();
        const WeaponView* view = CreateView();
        EXPECT_EQ(Text(view->settings), Text({}));
        // Exactly one line, and the next check wants the reason in it: the missing file, the
        // unreadable text or the name of the refused member.
        ASSERT_EQ(log.Count("WeaponViewSettings"), 1);
        EXPECT_EQ(log.Count(c.logged), 1);
    }
}

} // namespace
} // namespace velkaro
