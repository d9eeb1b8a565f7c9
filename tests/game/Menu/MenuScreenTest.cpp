// The built menu driven through its own buttons and the back key, as the player would.
#include "support/TestWorld.h"
#include "support/UiGeometry.h"

#include "Content/GameConstants.h"
#include "Content/LevelCatalog.h"
#include "Content/PlinkingSelection.h"
#include "Content/Preferences.h"
#include "Content/RoundRules.h"
#include "Content/WeaponCatalog.h"
#include "Session/RuntimeBootstrap.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

using RuntimeBootstrap::state;

// Starts the real program in a test world and works its menu by object path. Paths are relative to
// the menu's safe area. A test calls Boot first, then mixes clicks and back presses with checks on
// the shown texts and the shared state.
class MenuScreenTest : public ::testing::Test {
protected:
    // The state is global and outlives each test, so it is reset on both sides. The destructor's
    // body runs before the members are destroyed, so the world still exists during the second
    // reset.
    MenuScreenTest() { RuntimeBootstrap::ResetState(); }
    ~MenuScreenTest() override { RuntimeBootstrap::ResetState(); }

    void Boot(int width = 1080, int height = 1920)
    {
        // The screen size has to be set before start-up, because the menu picks its compact or
        // normal sizes from it when it is built.
        world.input().SetScreen(width, height);
        RuntimeBootstrap::Initialize();
        world.Step(20);
        ASSERT_TRUE(state.scene.activeMenu.Get()) << "no menu after start-up";
    }

    vk::SceneObject* Find(const std::string& path)
    {
        // The tests read a null result as "not on screen", whether the object is switched off or
        // was never made.
        return world.scene().Find("RuntimeBootstrap/MainMenu/MenuSafeArea/" + path);
    }
    bool Shown(const std::string& path) { return Find(path) != nullptr; }
    vk::Button* ButtonAt(const std::string& path)
    {
        vk::SceneObject* o = Find(path);
        return o ? o->GetComponent<vk::Button>() : nullptr;
    }
    void Click(const std::string& path)
    {
        vk::Button* button = ButtonAt(path);
        ASSERT_NE(button, nullptr) << path;
        // Invoking the event directly would skip the check a real tap goes through, so a disabled
        // button has to be caught here. There is no test of what lies on top: a button behind an
        // open popup can still be clicked. The frame afterwards lets the menu show the result.
        ASSERT_TRUE(button->IsInteractable()) << path;
        button->onClick.Invoke();
        world.Step(1);
    }
    std::string TextOf(const std::string& path)
    {
        vk::SceneObject* o = Find(path);
        const vk::Text* text = o ? o->GetComponent<vk::Text>() : nullptr;
        // The marker names the path, so a failed comparison tells which object was missing.
        return text ? text->text : "(missing " + path + ")";
    }
    void Back()
    {
        // Press and release get a frame each, so a second call counts as a new press instead of a
        // held key. Two frames have passed when this returns.
        world.input().QueueKey(vk::Key::Escape, true);
        world.Step(1);
        world.input().QueueKey(vk::Key::Escape, false);
        world.Step(1);
    }
    void SelectLevel(const std::string& levelId)
    {
        // The popup must be open before an option can be found. Options are numbered by the
        // level's place in the catalog's list, which is why the loop searches by id but clicks by
        // index.
        Click("MainPanel/TargetRow/Button");
        for (size_t i = 0; i < state.catalog.availableLevels.size(); ++i)
            if (state.catalog.availableLevels[i]->levelId == levelId) {
                Click("LevelPopup/Card/List/Viewport/Content/LevelOption_" + std::to_string(i));
                return;
            }
        FAIL() << "no level " << levelId;
    }

    vk::test::TestWorld world;
};

TEST_F(MenuScreenTest, BuildsEveryScreenWithTheShowcase)
{
    Boot();
    EXPECT_TRUE(Shown("MainPanel/StartRoundButton"));
    EXPECT_EQ(TextOf("MainPanel/LevelRow/Value"), "Level: Basic Indoor Range");
    // The level row only displays the name; levels are picked through the button of the target
    // row.
    EXPECT_FALSE(Shown("MainPanel/LevelRow/Button"));
    EXPECT_EQ(TextOf("MainPanel/TargetRow/Value"), "Bullseye 10 shots");
    EXPECT_EQ(TextOf("MainPanel/TimeRow/Value"), "Slow Fire (No timer)");
    EXPECT_EQ(TextOf("MainPanel/DistanceRow/Value"), "25 yd");
    // The count row belongs to the plinking level, where it takes the place of the distance row.
    EXPECT_FALSE(Shown("MainPanel/TargetCountRow"));
    EXPECT_FALSE(TextOf("MainPanel/WeaponShowcaseArea/WeaponShowcase/WeaponStatsPanel/StatsBody").empty());
    // The preview's camera stands in a rig of its own at the top of the scene, outside the menu's
    // objects.
    EXPECT_NE(world.scene().Find("WeaponShowcaseRig/WeaponShowcaseCamera"), nullptr);
    EXPECT_FALSE(Shown("PreferencesPanel"));
    EXPECT_FALSE(Shown("HistoryPanel"));
    EXPECT_FALSE(Shown("QuitConfirmOverlay"));
}

// The weapon preview is drawn at the size the screen shows it, never above the preset's side.
TEST_F(MenuScreenTest, TheWeaponPreviewIsDrawnAtItsShownSize)
{
    // On this small screen the picture is shown smaller than the preset's side, so its shown size
    // decides. The one pixel of tolerance covers rounding to whole pixels.
    Boot(720, 1280);
    auto* image = Find("MainPanel/WeaponShowcaseArea/WeaponShowcase/WeaponPreviewHost/WeaponPreviewImage");
    ASSERT_NE(image, nullptr);
    auto* raw = image->GetComponent<vk::UiRawImage>();
    ASSERT_TRUE(raw && raw->texture);
    const vk::Rect shown = image->GetComponent<vk::RectTransform>()->worldBounds();
    EXPECT_NEAR(raw->texture->width(), shown.width, 1.0f);
    EXPECT_EQ(raw->texture->width(), raw->texture->height());
    EXPECT_LT(raw->texture->width(), RuntimeBootstrap::GetGraphicsShowcaseRenderSide(false));

    // Four times the width pushes the shown size past the preset, which now sets the limit. The
    // texture is looked up through the image again, so a replacement made on resizing is the one
    // measured.
    world.input().SetScreen(2880, 5120); // shown larger than the preset allows
    world.Step(2);
    EXPECT_EQ(raw->texture->width(), RuntimeBootstrap::GetGraphicsShowcaseRenderSide(false));
}

// The preview camera draws only when its picture changes: its first picture (already at the shown
// size), every frame while the gun turns, once for a new weapon, and never while the turn stands
// still or another view hides the panel.
TEST_F(MenuScreenTest, TheWeaponPreviewIsDrawnOnlyWhenItsPictureChanges)
{
    // Boot is not used here: its twenty frames would run past the first picture, which this test
    // has to catch.
    world.input().SetScreen(720, 1280);
    RuntimeBootstrap::Initialize();
    // Returns the preview's entry among the cameras drawn in the latest frame, or null if it was
    // not drawn. It has to be asked again after each step.
    auto drawnPreview = [&]() -> const vk::CameraFrame* {
        for (const vk::CameraFrame& frame : world.engine().renderer().lastFrames())
            if (frame.camera && frame.camera->gameObject()->name() == "WeaponShowcaseCamera")
                return &frame;
        return nullptr;
    };
    // Stops at the first frame that draws the preview, so its target still has the size it was
    // first given.
    for (int frame = 0; frame < 20 && !drawnPreview(); ++frame)
        world.Step(1);
    const vk::CameraFrame* first = drawnPreview();
    ASSERT_TRUE(first && first->target) << "the preview was never drawn";
    const std::string preview = "MainPanel/WeaponShowcaseArea/WeaponShowcase/WeaponPreviewHost/";
    vk::SceneObject* image = Find(preview + "WeaponPreviewImage");
    ASSERT_NE(image, nullptr);
    EXPECT_NEAR(first->target->width(), image->GetComponent<vk::RectTransform>()->worldBounds().width, 1.0f)
        << "the first picture at the shown size";

    world.Step(1);
    EXPECT_TRUE(drawnPreview()) << "the gun turned";
    // A frame of zero length runs the updates but lets no time pass, so the gun does not turn and
    // any drawing must have another cause.
    world.Step(1, 0.0f);
    EXPECT_FALSE(drawnPreview()) << "nothing changed";
    // Click would step a frame of normal length, and the turning gun alone would then cause a
    // drawing. Invoking the button and stepping with zero time leaves the new weapon as the only
    // reason.
    ButtonAt(preview + "NextWeaponButton")->onClick.Invoke();
    world.Step(1, 0.0f);
    EXPECT_TRUE(drawnPreview()) << "a new weapon";
    world.Step(1, 0.0f);
    EXPECT_FALSE(drawnPreview()) << "the new weapon standing still";

    Click("MainPanel/PreferencesButton");
    world.Step(2);
    EXPECT_FALSE(drawnPreview()) << "hidden by the preferences";
    Back();
    EXPECT_TRUE(drawnPreview()) << "shown and turning again";
}

// A weapon chosen past the step buttons (a runner script, a replayed recording) reaches the preview's
// model, title and statistics in the next frame, and the preview draws it even with the gun standing
// still.
TEST_F(MenuScreenTest, AWeaponChosenElsewhereReachesThePreview)
{
    Boot(720, 1280);
    const std::string showcase = "MainPanel/WeaponShowcaseArea/WeaponShowcase/";
    const std::string title = TextOf(showcase + "WeaponStatsPanel/StatsTitle");
    const std::string stats = TextOf(showcase + "WeaponStatsPanel/StatsBody");
    vk::SceneObject* mount = world.scene().Find("WeaponShowcaseRig/ShowcaseSpinPivot/ShowcaseMount");
    ASSERT_NE(mount, nullptr);
    // The mount holds one model at a time. The same count after the change shows that the old
    // model was taken away and not just joined by the new one.
    ASSERT_EQ(mount->transform().children().size(), 1u);
    const std::string model = mount->transform().children()[0]->gameObject().name();
    // A still frame before the choice brings the preview to rest, so the drawing checked at the
    // end belongs to the new weapon.
    world.Step(1, 0.0f);

    // Goes straight to the selection and tells the menu nothing; the next frame has to notice the
    // difference by itself.
    ASSERT_TRUE(RuntimeBootstrap::TrySelectActiveWeaponById(RuntimeBootstrap::Glock19WeaponId));
    world.Step(1, 0.0f);
    EXPECT_NE(TextOf(showcase + "WeaponStatsPanel/StatsTitle"), title);
    EXPECT_EQ(TextOf(showcase + "WeaponStatsPanel/StatsTitle"), RuntimeBootstrap::GetActiveWeaponTitle());
    EXPECT_NE(TextOf(showcase + "WeaponStatsPanel/StatsBody"), stats);
    ASSERT_EQ(mount->transform().children().size(), 1u);
    EXPECT_NE(mount->transform().children()[0]->gameObject().name(), model) << "the Glock on the mount";
    bool drawn = false;
    for (const vk::CameraFrame& frame : world.engine().renderer().lastFrames())
        drawn |= frame.camera && frame.camera->gameObject()->name() == "WeaponShowcaseCamera";
    EXPECT_TRUE(drawn) << "a new weapon is drawn though the gun stands still";
}

// Choices made past the menu's buttons (a runner script's select) reach the set-up rows in the next frame.
TEST_F(MenuScreenTest, ChoicesMadeElsewhereReachTheRows)
{
    Boot();
    ASSERT_EQ(TextOf("MainPanel/TargetRow/Value"), "Bullseye 10 shots");
    // The selection is kept in metres: 40 yards go in as 36.576 m, and the row has to turn them
    // back into a round 40.
    RuntimeBootstrap::SelectTargetDistance(40 * RuntimeBootstrap::YardToMeters);
    world.Step(1);
    EXPECT_EQ(TextOf("MainPanel/DistanceRow/Value"), "40 yd");

    for (const auto& level : state.catalog.availableLevels)
        if (RuntimeBootstrap::IsTimedPlinkingLevel(level.get())) {
            RuntimeBootstrap::SetActiveLevelDefinition(level);
            // The target is matched after the level is set, since it follows from the active
            // level.
            RuntimeBootstrap::AlignActiveTargetWithLevel();
        }
    // One frame must bring the new label and also swap the rows, the distance giving way to the
    // target count.
    world.Step(1);
    EXPECT_EQ(TextOf("MainPanel/TargetRow/Value"), "Plinking");
    EXPECT_TRUE(Shown("MainPanel/TargetCountRow"));
    EXPECT_FALSE(Shown("MainPanel/DistanceRow"));
}

TEST_F(MenuScreenTest, BackKeyClosesPopupsThenViewsThenAsksToQuit)
{
    Boot();
    Click("MainPanel/TargetRow/Button");
    // The row itself is a button as well, and it is clicked while the level popup is open. That
    // leaves two popups for the back key to close one by one, distance before level.
    Click("MainPanel/DistanceRow");
    ASSERT_TRUE(Shown("LevelPopup") && Shown("DistancePopup"));
    Back();
    EXPECT_FALSE(Shown("DistancePopup"));
    EXPECT_TRUE(Shown("LevelPopup"));
    Back();
    EXPECT_FALSE(Shown("LevelPopup"));

    Back();
    EXPECT_TRUE(Shown("QuitConfirmOverlay/QuitCard/Title"));
    EXPECT_EQ(TextOf("QuitConfirmOverlay/QuitCard/Title"), "Quit App?");
    // With the quit question open, the back key answers it with no and returns to the menu.
    Back();
    EXPECT_FALSE(Shown("QuitConfirmOverlay"));

    Click("MainPanel/PreferencesButton");
    Click("PreferencesPanel/PlayerHeightRow/Button");
    ASSERT_TRUE(Shown("HeightPopup"));
    Back();
    EXPECT_FALSE(Shown("HeightPopup"));
    EXPECT_TRUE(Shown("PreferencesPanel"));
    // Leaving the preferences takes a press of its own and ends in the main view; the quit
    // question would need one more.
    Back();
    EXPECT_FALSE(Shown("PreferencesPanel"));
    EXPECT_TRUE(Shown("MainPanel"));
    EXPECT_FALSE(Shown("QuitConfirmOverlay"));
}

TEST_F(MenuScreenTest, ChosenDistanceStartsTheRoundThere)
{
    Boot();
    Click("MainPanel/DistanceRow/Button");
    // The options are named by their distance in yards, not by their place in the list.
    Click("DistancePopup/Card/List/Viewport/Content/DistanceOption_40");
    EXPECT_FALSE(Shown("DistancePopup"));
    EXPECT_EQ(TextOf("MainPanel/DistanceRow/Value"), "40 yd");
    // A double tap starts one round.
    vk::Button* start = ButtonAt("MainPanel/StartRoundButton");
    ASSERT_NE(start, nullptr);
    // Both taps land before a frame has run, so the menu and its button still exist for the second
    // one.
    start->onClick.Invoke();
    start->onClick.Invoke();
    EXPECT_TRUE(state.round.gameStarted);
    EXPECT_FALSE(state.selection.debugSightAdjustActive);
    EXPECT_NEAR(state.selection.targetDistance, 40 * 0.9144f, 1e-4f);
    // The menu and the weapon rig are gone only after frames have run, so their absence is checked
    // last.
    world.Step(2);
    EXPECT_EQ(world.scene().Find("RuntimeBootstrap/MainMenu"), nullptr);
    EXPECT_EQ(world.scene().Find("WeaponShowcaseRig"), nullptr);
}

TEST_F(MenuScreenTest, CalibrationStartsAt25YardsInCalibrationMode)
{
    Boot();
    Click("MainPanel/DistanceRow/Button");
    // Ten yards are chosen first because 25 is also the menu's default; without this, the distance
    // at the end could simply be the one left selected.
    Click("DistancePopup/Card/List/Viewport/Content/DistanceOption_10");
    Click("MainPanel/PreferencesButton");
    EXPECT_NE(TextOf("PreferencesPanel/IronSightRow/Value").find("Iron Sights: <b>"), std::string::npos);
    // This button starts a round directly from the preferences, without going through the start
    // button.
    Click("PreferencesPanel/IronSightRow/Button");
    EXPECT_TRUE(state.round.gameStarted);
    EXPECT_TRUE(state.selection.debugSightAdjustActive);
    // 25 x 0.9144 = 22.86 m, in spite of the 10 yards chosen above.
    EXPECT_NEAR(state.selection.targetDistance, 22.86f, 1e-4f);
}

TEST_F(MenuScreenTest, PlinkingSelectionCapsAtFiveTargets)
{
    Boot();
    SelectLevel("indoor_range_plinking");
    EXPECT_EQ(TextOf("MainPanel/TargetRow/Value"), "Plinking");
    EXPECT_FALSE(Shown("MainPanel/DistanceRow"));
    ASSERT_TRUE(Shown("MainPanel/TargetCountRow"));
    EXPECT_EQ(TextOf("MainPanel/TargetCountRow/Value"), RuntimeBootstrap::BuildTimedPlinkingMenuLabel());
    Click("MainPanel/TargetCountRow/Button");
    ASSERT_TRUE(Shown("PlinkingTargetsPopup"));
    // The limit of five is already reached when the popup opens, so every target not selected must
    // be locked from the start.
    ASSERT_EQ(state.selection.selectedPlinkingTargetIds.size(), 5u);

    const std::string list = "PlinkingTargetsPopup/Card/List/Viewport/Content/PlinkingTargetOption_";
    int unselected = 0;
    for (const auto& target : RuntimeBootstrap::GetTimedPlinkingTargetOptions()) {
        const std::string row = list + target->targetId;
        // Selected targets are passed over; the checks below are for those the limit shuts out.
        if (RuntimeBootstrap::IsTimedPlinkingTargetSelected(target->targetId))
            continue;
        ++unselected;
        EXPECT_EQ(TextOf(row + "/State"), "Max 5 selected");
        // The row, its check box and its x2 button are separate buttons, so each has to be
        // disabled by itself.
        EXPECT_FALSE(ButtonAt(row)->IsInteractable());
        EXPECT_FALSE(ButtonAt(row + "/CheckBox")->IsInteractable());
        EXPECT_FALSE(ButtonAt(row + "/X2Button")->IsInteractable());
    }
    // Counting guards the loop: if it had skipped every target, none of its checks would have run.
    // Eight targets are offered and five are taken, which leaves three.
    EXPECT_EQ(unselected, 3);
    EXPECT_EQ(TextOf("PlinkingTargetsPopup/Card/Title"),
              "Plinking Targets (5/5, x2 " + std::to_string(state.selection.selectedPlinkingBackRowTargetIds.size()) + "/2)");

    // Dropping one frees the others; the popup stays open.
    const std::string first = state.selection.selectedPlinkingTargetIds.back();
    // The id was copied beforehand, because this click takes that entry out of the list it came
    // from.
    Click(list + first + "/CheckBox");
    EXPECT_TRUE(Shown("PlinkingTargetsPopup"));
    EXPECT_FALSE(RuntimeBootstrap::IsTimedPlinkingTargetSelected(first));
    EXPECT_EQ(TextOf(list + first + "/State"), "Tap to select");
    EXPECT_EQ(TextOf("MainPanel/TargetCountRow/Value"), RuntimeBootstrap::BuildTimedPlinkingMenuLabel());
}

TEST_F(MenuScreenTest, ShowingTheHeightKeepsTheStoredInchesAndPickingOneStoresIt)
{
    Boot();
    // 69 in reads 5.8 ft, which would convert back to 70 in: showing it must not change the eye level.
    Click("MainPanel/PreferencesButton");
    // 69 / 12 = 5.75 is shown as 5.8, and 5.8 x 12 = 69.6 would round to 70. The stored inches
    // therefore stay the master value, and the text is only derived from them.
    EXPECT_EQ(RuntimeBootstrap::GetPlayerHeightInches(), 69);
    EXPECT_EQ(TextOf("PreferencesPanel/PlayerHeightRow/Value"), "Player Height: 5.8 ft");
    Click("PreferencesPanel/PlayerHeightRow/Button");
    // A real choice does convert: 6.2 x 12 = 74.4, stored as 74 inches.
    Click("HeightPopup/Card/List/Viewport/Content/HeightOption_6.2");
    EXPECT_FALSE(Shown("HeightPopup"));
    EXPECT_EQ(TextOf("PreferencesPanel/PlayerHeightRow/Value"), "Player Height: 6.2 ft");
    EXPECT_EQ(RuntimeBootstrap::GetPlayerHeightInches(), 74);
    // Reads the settings themselves with 0 as the default, so 74 can only come from a value that
    // was written.
    EXPECT_EQ(world.engine().settings().GetInt("gyro.player.height_inches", 0), 74);
}

// The weapon's title keeps its words whole above the statistics, and the step buttons stand beside the
// turning gun's picture rather than over it.
TEST(MenuShowcaseLayoutTest, TheWeaponTitleAndPictureStayClearOfTheirNeighbours)
{
    // The first size is tall enough for the compact menu at a ratio of 2.22; the other two share
    // 1.78 but differ in pixels. Each pass resets the state and builds a world of its own, since
    // the menu is laid out for the screen it starts on.
    for (const auto& [width, height] : {std::pair{1080, 2400}, std::pair{1080, 1920}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        RuntimeBootstrap::ResetState();
        vk::test::TestWorld screen;
        screen.input().SetScreen(width, height);
        RuntimeBootstrap::Initialize();
        screen.Step(20);
        vk::SceneObject* showcase = screen.scene().Find("RuntimeBootstrap/MainMenu/MenuSafeArea/MainPanel/WeaponShowcaseArea/WeaponShowcase");
        ASSERT_NE(showcase, nullptr);
        auto textAt = [&](const char* path) { return showcase->transform().Find(path)->gameObject().GetComponent<vk::Text>(); };
        auto rectAt = [&](const char* path) {
            return vk::test::WorldRect(*showcase->transform().Find(path)->gameObject().GetComponent<vk::RectTransform>());
        };
        const vk::Text* title = textAt("WeaponStatsPanel/StatsTitle");
        // A title too wide for its line would be split inside a word; the layout reports whether
        // that happened.
        EXPECT_FALSE(title->Layout().brokeWord) << title->text;
        // The ink of both texts is compared, not their boxes, so the check is about what can be
        // seen to collide.
        const vk::Rect titleInk = vk::test::InkRect(*title), bodyInk = vk::test::InkRect(*textAt("WeaponStatsPanel/StatsBody"));
        EXPECT_FALSE(vk::test::Overlaps(titleInk, bodyInk)) << titleInk << " / " << bodyInk;
        const vk::Rect picture = rectAt("WeaponPreviewHost/WeaponPreviewImage");
        // Both buttons are measured in world coordinates like the picture, so their different
        // parents do not matter.
        for (const char* button : {"WeaponPreviewHost/PreviousWeaponButton", "WeaponPreviewHost/NextWeaponButton"})
            EXPECT_FALSE(vk::test::Overlaps(picture, rectAt(button))) << button;
    }
}

float LevelOptionHeight(vk::Scene& scene)
{
    // The popup is closed, so the option is among the inactive objects.
    for (auto* element : scene.FindObjectsOfType<vk::LayoutElement>(true))
        if (element->gameObject()->name() == "LevelOption_0")
            return element->preferredHeight;
    // No expected height is negative, so a missing option fails the comparison.
    return -1;
}

TEST_F(MenuScreenTest, TallScreensGetTheCompactMenu)
{
    // 2400 / 1080 = 2.22 lies above the 1.9 at which the compact menu begins, and its options are
    // 108 high.
    Boot(1080, 2400);
    EXPECT_EQ(LevelOptionHeight(world.scene()), 108.0f);
}

TEST_F(MenuScreenTest, OrdinaryScreensGetTheNormalMenu)
{
    // 1920 / 1080 = 1.78 stays below 1.9, which gives options 96 high.
    Boot(1080, 1920);
    EXPECT_EQ(LevelOptionHeight(world.scene()), 96.0f);
}

} // namespace
} // namespace velkaro
