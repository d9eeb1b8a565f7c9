// The range session in process: a round asked to complete while paused, and the plinking round's
// result (cease-fire call, per-target cells) as the player sees it.
#include "support/TestWorld.h"

#include "Content/LevelCatalog.h"
#include "Content/RoundRules.h"
#include "Content/TargetDefinition.h"
#include "Menu/MenuRules.h"
#include "Range/PlinkingSummaries.h"
#include "Session/RangeSession.h"
#include "Session/RuntimeBootstrap.h"
#include "Session/RuntimeBootstrapState.h"
#include "Targets/ScoreSystem.h"
#include "Targets/Target.h"
#include "UI/TargetMagnifierUi.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velkaro {
namespace {

using namespace RuntimeBootstrap;

// Starts a session on a 1080x1920 screen for each test. The world is a member, so it exists before
// the constructor's body runs and is destroyed only after the destructor's body; EndRange and
// ResetState therefore still have a live engine to work on.
class RangeSessionTest : public ::testing::Test {
protected:
    RangeSessionTest()
    {
        ResetState();
        world.input().SetScreen(1080, 1920);
        Initialize();
        world.Step(5);
    }
    ~RangeSessionTest() override
    {
        EndRange();
        ResetState();
    }

    // Makes the first catalog level with this id active, skipping null entries. The definition is
    // set first because the two calls after it take no arguments and work from the active level.
    // An unknown id marks the test failed without stopping it, and the level that was active
    // before stays.
    void SelectLevel(const std::string& levelId)
    {
        for (const auto& level : state.catalog.availableLevels)
            if (level && level->levelId == levelId) {
                SetActiveLevelDefinition(level);
                AlignActiveTargetWithLevel();
                ApplyLevelTargetCountDefaults();
                return;
            }
        ADD_FAILURE() << "no level " << levelId;
    }

    // Two frames are run so that the round is under way before a test asks it to pause or
    // complete.
    void Start()
    {
        StartRange(CurrentSessionContext());
        world.Step(2);
    }

    // An empty reference counts as not shown, and so does an object whose parent is switched off.
    static bool Shown(const vk::Ref<vk::SceneObject>& object) { return object && object->activeInHierarchy(); }

    // Looks the overlay up by its path under the current HUD. Without a HUD, or without that
    // child, the answer is simply false.
    bool PauseShown()
    {
        vk::SceneObject* hud = state.scene.activeHud.Get();
        vk::Transform* overlay = hud ? hud->transform().Find("HudOverlayRoot/GameplayPauseOverlay") : nullptr;
        return overlay && overlay->gameObject().activeInHierarchy();
    }

    vk::test::TestWorld world;
};

// The round's first frame readies what its first shot and hit draw: the muzzle flash's and the holes'
// materials (the flash's as seen by the gun's camera), each at most once per camera.
TEST_F(RangeSessionTest, TheFirstFrameOfARoundWarmsUpTheShotsEffects)
{
    // StartRange is called directly because Start() runs two frames, and lastFrames would then
    // hold the second one, where the warm-up is already over.
    StartRange(CurrentSessionContext());
    world.Step(1);
    std::vector<std::string> warmed;
    // Names are pooled over the cameras of the frame, so it doesn't matter which of them warmed a
    // material up.
    for (const vk::CameraFrame& frame : world.engine().renderer().lastFrames())
        for (const vk::DrawItem& item : frame.warmUp)
            warmed.push_back(item.material->name());
    auto has = [&](const std::string& part) {
        return std::any_of(warmed.begin(), warmed.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("Flash") || has("flash")) << ::testing::PrintToString(warmed);
    EXPECT_TRUE(has("Hole") || has("hole")) << ::testing::PrintToString(warmed);
    // One more frame replaces the frames just read; now each camera's list must be empty.
    world.Step(1);
    for (const vk::CameraFrame& frame : world.engine().renderer().lastFrames())
        EXPECT_TRUE(frame.warmUp.empty()) << "once";
}

TEST_F(RangeSessionTest, ARoundCompletedWhilePausedShowsItsResultOnlyAfterTheResume)
{
    Start();
    RequestGameplayPause();
    world.Step(1);
    ASSERT_TRUE(IsGameplayPaused());

    // The tutorial's closing message counts unscaled time and asks for the result while paused.
    RequestRoundComplete();
    // Ten frames give a request that ignores the pause ample time to show itself.
    world.Step(10);
    EXPECT_TRUE(IsGameplayPaused());
    EXPECT_TRUE(PauseShown()) << "the pause screen with its Resume card stays up";
    EXPECT_FALSE(IsRoundCompletePanelVisible());
    EXPECT_FALSE(state.round.roundCompleteSequenceActive);

    // No second RequestRoundComplete follows, so the panel seen below must come from the request
    // made during the pause: it was held back, not dropped.
    ResumeGameplay();
    world.Step(1);
    EXPECT_FALSE(IsGameplayPaused());
    // The result must not open over a clock that the pause left stopped.
    EXPECT_EQ(world.scene().time().timeScale, 1);
    EXPECT_FALSE(PauseShown());
    EXPECT_TRUE(IsRoundCompletePanelVisible()) << "the result follows the resume";
}

TEST_F(RangeSessionTest, APlinkingRoundEndsWithTheCeaseFireCallThenShowsEachTargetsResult)
{
    SelectLevel("indoor_range_plinking");
    Start();
    ASSERT_EQ(state.plinking.plinkingTargetSummaries.size(), 5u) << "the default course";
    // The argument is an index into plinkingTargetSummaries, not a place in the grid. Two calls
    // with 0 give entry 0 a hitCount of 2, whichever cell shows it.
    RecordPlinkingTargetHit(0);
    RecordPlinkingTargetHit(0);
    EXPECT_FALSE(Shown(state.plinkingGrid.plinkingTargetGridOverlay)) << "no magnifier to hold on a plinking level";

    RequestRoundComplete();
    world.Step(1);
    EXPECT_TRUE(Shown(state.hud.ceaseFireOverlay));
    EXPECT_EQ(state.hud.ceaseFireText->text, "Cease Firing - Target Complete!");
    EXPECT_FALSE(IsRoundCompletePanelVisible()) << "the call comes first";
    // Sent while the call is still up: the back gesture must not end the round before its result
    // has been seen.
    HandleGameplayBackGesture();
    EXPECT_TRUE(state.round.gameStarted) << "the back key waits for the result";

    // Three seconds outlast the call, after which the overlay gives way to the panel.
    world.StepSeconds(3);
    EXPECT_FALSE(Shown(state.hud.ceaseFireOverlay));
    ASSERT_TRUE(IsRoundCompletePanelVisible());
    EXPECT_NE(state.hud.roundCompleteScoreText->text.find("TOTAL:"), std::string::npos);
    ASSERT_TRUE(Shown(state.plinkingGrid.plinkingTargetGridOverlay)) << "the per-target cells are the result's picture";
    // Maps grid places to summary indices. Cell names count from 1 and the vector from 0, so
    // PlinkingTargetLabel_1 shows the summary at order[0].
    const std::vector<int> order = GetPlinkingTargetDisplayOrder();
    for (size_t n = 1; n <= order.size(); ++n) {
        SCOPED_TRACE(n);
        vk::Transform* cell = state.plinkingGrid.plinkingTargetGridOverlay->transform().Find("PlinkingTargetLabel_" + std::to_string(n));
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->gameObject().activeInHierarchy());
        const PlinkingTargetSummary& summary = *state.plinking.plinkingTargetSummaries[size_t(order[n - 1])];
        // The label comes first, then hits and points per hit on a second line: entry 0 reads "2x"
        // and its points, a target without a hit "0x" and its points.
        EXPECT_EQ(cell->gameObject().GetComponent<vk::Text>()->text,
                  summary.label + "\n" + std::to_string(summary.hitCount) + "x" + std::to_string(summary.pointsPerHit));
    }
    EXPECT_EQ(state.plinking.plinkingTargetSummaries[0]->hitCount, 2);
}

TEST_F(RangeSessionTest, APlinkingResultsListStandsAboveItsGridOnEveryScreen)
{
    // One world serves all three sizes, so the screen is changed between rounds and the level
    // selected afresh each time.
    for (const auto& [width, height] : {std::pair{585, 1040}, std::pair{720, 1280}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        world.input().SetScreen(width, height);
        SelectLevel("indoor_range_plinking");
        Start();
        RecordPlinkingTargetHit(0);
        RequestRoundComplete();
        world.StepSeconds(3);
        ASSERT_TRUE(IsRoundCompletePanelVisible());
        // Corner 0 lies at the bottom of the rect and corner 1 at the top, here and for the cells
        // below.
        const float listBottom = state.hud.roundCompleteScoreRect->GetWorldCorners()[0].y;
        const float listTop = state.hud.roundCompleteScoreRect->GetWorldCorners()[1].y;
        EXPECT_GT(listTop - listBottom, 20.0f) << "room for the list";
        for (size_t n = 1; n <= state.plinking.plinkingTargetSummaries.size(); ++n) {
            vk::Transform* cell = state.plinkingGrid.plinkingTargetGridOverlay->transform().Find("PlinkingTargetLabel_" + std::to_string(n));
            ASSERT_NE(cell, nullptr);
            // The top of each cell may reach the bottom of the list but not pass it. Half a unit
            // is left for rounding: a list ending at 400 admits a cell top of 400.5.
            EXPECT_LE(cell->gameObject().GetComponent<vk::RectTransform>()->GetWorldCorners()[1].y, listBottom + 0.5f) << n;
        }
        // The round is closed and given two frames to clear before the next screen size is set.
        EndRange();
        world.Step(2);
    }
}

TEST_F(RangeSessionTest, TheWatermelonLevelPutsUpOneMelonThatBurstsAndEndsTheRound)
{
    // The bullseye level goes first to show that the watermelon does not leak into a level with a
    // paper target of its own.
    SelectLevel("indoor_range");
    ASSERT_EQ(GetTargetOptionsForActiveLevel().size(), 1u);
    EXPECT_EQ(GetResolvedGameplayTargetDefinition()->targetId, "b6") << "the bullseye level keeps its paper";

    SelectLevel("indoor_range_watermelon");
    const auto options = GetTargetOptionsForActiveLevel();
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0]->targetId, "watermelon");
    EXPECT_EQ(GetActiveTargetDefinition(), options[0]);
    EXPECT_EQ(GetResolvedGameplayTargetDefinition(), options[0]);
    // With no definition passed, the label still has to name the level's own target.
    EXPECT_EQ(GetMenuTypeLabel(nullptr), "Watermelon");
    Start();

    // The reactive target is looked up under the active target's transform, the node that holds
    // what the level put up.
    vk::Transform* melon = state.range.activeTargetTransform ? state.range.activeTargetTransform->transform().Find("ReactiveTarget_1") : nullptr;
    ASSERT_NE(melon, nullptr);
    auto* target = melon->gameObject().GetComponent<Target>();
    ASSERT_TRUE(target && target->explodeOnHit);
    // The shooter stands on the side of smaller z, so a camera in front of the melon has the
    // smaller z.
    EXPECT_LT(GetMagnifierTargetCamera()->transform().position().z, melon->position().z)
        << "the close-up looks at the melon from the shooter's side";

    // The hit is registered directly, without firing a shot: 0.15 in front of the melon's centre,
    // with the normal pointing back at the shooter. Score, explosion and the hidden melon are
    // checked before another frame runs, so RegisterHit must do all of it at once.
    target->RegisterHit(melon->position() - vk::Vec3(0, 0, 0.15f), {0, 0, -1});
    EXPECT_EQ(world.scene().FindObjectOfType<ScoreSystem>()->Score, 15);
    EXPECT_NE(world.scene().Find("TargetExplosion"), nullptr) << "it bursts";
    EXPECT_FALSE(melon->gameObject().activeInHierarchy());
    // No RequestRoundComplete here: bursting the only target has to end the round by itself.
    world.Step(2);
    EXPECT_TRUE(Shown(state.hud.ceaseFireOverlay)) << "nothing is left to shoot: the round is over";
    world.StepSeconds(3);
    ASSERT_TRUE(IsRoundCompletePanelVisible());
    EXPECT_FALSE(Shown(state.magnifier.magnifierOverlay)) << "nothing is left to magnify";
    // One hit at 15 points makes both the entry "1x15" and the total of 15.
    EXPECT_EQ(state.hud.roundCompleteScoreText->text, "Watermelon 1x15 | <color=#FF3B30><b>TOTAL: 15</b></color>");
    EXPECT_TRUE(Shown(vk::Ref<vk::SceneObject>(state.hud.roundCompleteScoreText->gameObject())));
}

TEST_F(RangeSessionTest, AMelonBurstByTheBudgetsLastShotTurnsTheOpenResultIntoItsLine)
{
    SelectLevel("indoor_range_watermelon");
    Start();
    vk::Transform* melon = state.range.activeTargetTransform->transform().Find("ReactiveTarget_1");
    ASSERT_NE(melon, nullptr);
    RequestRoundComplete(); // the last shot is fired: the result opens on the close-up
    world.Step(1);
    // One frame is enough: with the melon still whole, the result opens without waiting for a
    // cease-fire call.
    ASSERT_TRUE(IsRoundCompletePanelVisible());
    EXPECT_TRUE(Shown(state.magnifier.magnifierOverlay));

    // This hit lands after the result has opened, as a bullet still in flight would. The open
    // panel must take it in, drop the close-up and end with the same line as a melon burst during
    // the round.
    melon->gameObject().GetComponent<Target>()->RegisterHit(melon->position() - vk::Vec3(0, 0, 0.15f), {0, 0, -1});
    world.Step(2);
    EXPECT_FALSE(Shown(state.magnifier.magnifierOverlay)) << "nothing is left to magnify";
    EXPECT_EQ(state.hud.roundCompleteScoreText->text, "Watermelon 1x15 | <color=#FF3B30><b>TOTAL: 15</b></color>");
}

TEST_F(RangeSessionTest, ABullseyeRoundShowsItsResultAtOnceWithoutTheCeaseFireCall)
{
    // No level is selected, so this runs on the one the session starts with.
    Start();
    RequestRoundComplete();
    // A single frame, against the three seconds a plinking round needs to get past its call.
    world.Step(1);
    EXPECT_TRUE(IsRoundCompletePanelVisible());
    EXPECT_FALSE(Shown(state.hud.ceaseFireOverlay));
    EXPECT_FALSE(Shown(state.plinkingGrid.plinkingTargetGridOverlay));
}

} // namespace
} // namespace velkaro
