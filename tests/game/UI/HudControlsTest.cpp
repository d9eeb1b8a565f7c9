// On-screen controls and the gameplay HUD: repeat and hold buttons, the HUD's size formulas, its
// object tree and the per-frame lines of UIOverlay.
#include "support/TestWorld.h"

#include "Session/RuntimeBootstrapState.h"
#include "Targets/ScoreSystem.h"
#include "UI/CalibrationScreens.h"
#include "UI/GameplayHud.h"
#include "UI/HoldButton.h"
#include "UI/HudWidgets.h"
#include "UI/RepeatButton.h"
#include "UI/StartupComponents.h"
#include "UI/UIOverlay.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponState.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

#include <functional>
#include <gtest/gtest.h>

namespace velkaro {
namespace {

// Runs on-screen buttons and the gameplay HUD in a small world with queued touches and stepped
// frames, then reads back callbacks, texts and screen rectangles. Queued input and changes to the
// weapon, score or round state reach the widgets when the world steps, so nearly every check
// follows a Step. ControlFixture offers a bare canvas for single buttons, while HudFixture builds
// the whole HUD. Both reset RuntimeBootstrap's state before and after a test, because it outlives
// the world. The remaining tests call formulas and text functions directly.
struct ControlFixture : ::testing::Test {
    vk::test::TestWorld world;
    vk::Canvas* canvas = nullptr;
    void SetUp() override
    {
        RuntimeBootstrap::ResetState();
        // The screen has the canvas's reference size, so canvas units and pixels agree and the
        // pad's 200 units are 200 pixels.
        world.input().SetScreen(1080, 1920);
        world.Step();
        vk::ui::EnsureEventSystem(world.scene(), nullptr);
        canvas = vk::ui::CreateCanvas(world.scene(), "Canvas", nullptr, {1080, 1920}, 0.5f);
    }
    void TearDown() override { RuntimeBootstrap::ResetState(); }
    // Puts the component under test on a square image at the middle of the screen, where Touch
    // lands unless told otherwise.
    template <typename T> T* Control()
    {
        vk::RectTransform* rt = vk::ui::CreateElement(world.scene(), "Pad", canvas->gameObject());
        rt->sizeDelta = {200, 200};
        vk::ui::AddImage(rt->gameObject(), vk::Color::White());
        return rt->gameObject()->AddComponent<T>();
    }
    // This only queues the touch; the buttons see it at the next Step.
    void Touch(vk::TouchPhase phase, vk::Vec2 at = {540, 960}) { world.input().QueueTouch(0, phase, at); }
};

TEST_F(ControlFixture, RepeatButtonFiresOnPressThenEveryIntervalOfUnscaledTimeWhileHeld)
{
    // A rate of 0 must behave like 5 per second, so both runs expect the same 0.2 s interval.
    for (float rate : {5.0f, 0.0f}) {
        auto* pad = Control<RepeatButton>();
        pad->repeatRate = rate;
        std::vector<double> fired;
        pad->Fired.Add([&] { fired.push_back(world.scene().time().unscaledTime); });
        world.scene().time().timeScale = 0; // paused: the repeat keeps going
        Touch(vk::TouchPhase::Began);
        world.Step(1, 0.05f);
        const double pressed = world.scene().time().unscaledTime;
        ASSERT_EQ(fired.size(), 1u);
        // Twenty frames of 0.05 s make 1 s and so five repeats, which with the press itself gives
        // six calls.
        world.Step(20, 0.05f); // one more second held
        ASSERT_EQ(fired.size(), 6u) << "rate " << rate;
        for (size_t i = 1; i < fired.size(); ++i) {
            // The first frame at or after each further 0.2 s.
            EXPECT_GE(fired[i] + 1e-6, pressed + 0.2 * double(i));
            // A repeat may come up to one frame late, hence the extra 0.05 s. The 1e-6 absorbs
            // rounding in the summed frame times.
            EXPECT_LT(fired[i], pressed + 0.2 * double(i) + 0.05 + 1e-6);
        }
        Touch(vk::TouchPhase::Ended);
        world.Step(1, 0.05f);
        // Another full second after the release must add no call.
        world.Step(20, 0.05f);
        EXPECT_EQ(fired.size(), 6u);
        EXPECT_FALSE(pad->held);
        world.scene().time().timeScale = 1;
        // The old pad goes at once, or it would lie under the same touch point as the next run's
        // pad.
        world.scene().DestroyImmediate(pad->gameObject());
    }
}

TEST_F(ControlFixture, HoldButtonReportsEachChangeOnce)
{
    auto* hold = Control<HoldButton>();
    std::vector<bool> changes;
    hold->HoldChanged.Add([&](bool held) { changes.push_back(held); });
    Touch(vk::TouchPhase::Began);
    world.Step();
    // The button is already held, so this press must not be reported again.
    hold->OnPointerDown({}); // a second press without release
    EXPECT_EQ(changes, std::vector<bool>{true});
    // The finger is still down but has left the pad, which spans 440 to 640 across, and that alone
    // ends the hold.
    Touch(vk::TouchPhase::Moved, {10, 10}); // leaves the button: pointer exit
    world.Step();
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    hold->SetHeld(true);
    // Disabling a held button has to report the release, or a listener would go on believing it is
    // held.
    hold->SetEnabled(false);
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ControlFixture, HoldButtonKeepsATouchThatTookOverFromTheHoveringMouse)
{
    // The desktop: the pointer hovers over the button, then its button starts a touch there, and the
    // mouse pointer, no longer live, exits.
    auto* hold = Control<HoldButton>();
    // The mouse is placed on the pad first and given two frames, so that its hover is in force
    // when the touch begins.
    world.input().WarpMouse({540, 960});
    world.Step(2);
    Touch(vk::TouchPhase::Began);
    // Several frames pass so that a late exit of the mouse pointer would have time to end the hold
    // wrongly.
    world.Step(5);
    EXPECT_TRUE(hold->isHeld);
    Touch(vk::TouchPhase::Ended);
    world.Step();
    EXPECT_FALSE(hold->isHeld);
}

TEST(HudFormulas, BottomBarHeightAndFontScale)
{
    // The results fit four times 2.2% of the height, with that share held between 18 and 28: 1000
    // gives 22 and so 88, 700 gives 15.4, raised to 18, and so 72, and 1500 gives 33, cut to 28,
    // and so 112.
    EXPECT_FLOAT_EQ(RuntimeBootstrap::GetBottomBarHeight(1000), 88);
    EXPECT_FLOAT_EQ(RuntimeBootstrap::GetBottomBarHeight(700), 72);
    EXPECT_FLOAT_EQ(RuntimeBootstrap::GetBottomBarHeight(1500), 112);
    // The sizes fit a factor of 1.45 rounded to the nearest whole: 40 gives 58, 8 gives 11.6 and
    // so 12, and 56 gives 81.2 and so 81.
    EXPECT_EQ(RuntimeBootstrap::ScaleUiFontSize(40), 58);
    EXPECT_EQ(RuntimeBootstrap::ScaleUiFontSize(8), 12);
    EXPECT_EQ(RuntimeBootstrap::ScaleUiFontSize(56), 81);
    EXPECT_EQ(RuntimeBootstrap::ScaleUiFontSize(28), 41);
    // Seconds are rounded up, so a started second still shows in full, and a time below zero shows
    // as 0.
    EXPECT_EQ(UIOverlay::FormatTimer(10.2f), "11");
    EXPECT_EQ(UIOverlay::FormatTimer(9.9f), "10");
    EXPECT_EQ(UIOverlay::FormatTimer(-3), "0");
}

struct HudFixture : ::testing::Test {
    vk::test::TestWorld world;
    vk::SceneObject* root = nullptr;
    ScoreSystem* score = nullptr;
    WeaponState* weapon = nullptr;
    WeaponController* controller = nullptr;
    vk::SceneObject* hud = nullptr;
    int backs = 0;

    void SetUp() override
    {
        RuntimeBootstrap::ResetState();
        // The safe area leaves 100 pixels free at the bottom and at the top, so a part placed
        // against the screen edge instead shows up as an offset of 100.
        world.input().SetScreen(1080, 2400, vk::Rect{0, 100, 1080, 2200});
        world.Step();
        root = world.scene().CreateObject("Root");
        score = root->AddComponent<ScoreSystem>();
        weapon = root->AddComponent<WeaponState>();
        controller = root->AddComponent<WeaponController>();
        hud = RuntimeBootstrap::BuildGameplayHud(root, score, weapon, nullptr, controller, nullptr, nullptr,
                                                 [this] { ++backs; }, nullptr, nullptr, nullptr, nullptr, false, nullptr);
        RuntimeBootstrap::state.round.gameStarted = true;
    }
    void TearDown() override { RuntimeBootstrap::ResetState(); }
    // Paths are relative to the HUD's root. A missing object gives null, which lets a test name
    // the absent path instead of crashing.
    vk::SceneObject* Find(const char* path) const
    {
        vk::Transform* t = hud->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    vk::Text* TextAt(const char* path) const
    {
        vk::SceneObject* o = Find(path);
        return o ? o->GetComponent<vk::Text>() : nullptr;
    }
};

TEST_F(HudFixture, BuildsTheNamedTreeWithThePartsSizes)
{
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->name(), "HUD");
    EXPECT_TRUE(world.scene().Find("EventSystem"));
    EXPECT_TRUE(RuntimeBootstrap::state.hud.roundCompleteRunner);
    for (const char* path :
         {"HudOverlayRoot", "HudSafeArea/HudContentRoot/BottomBar/BackButton/Label", "HudSafeArea/HudContentRoot/BottomBar/AmmoText",
          "HudSafeArea/HudContentRoot/BottomBar/ScoreText", "HudSafeArea/HudContentRoot/BottomBar/WarningText",
          "HudSafeArea/HudContentRoot/TimerText", "HudOverlayRoot/PreviewScoreText",
          "HudOverlayRoot/RoundCompletePanel/RoundScore", "HudOverlayRoot/RoundCompletePanel/BackToMenuButton/Label",
          "HudOverlayRoot/CeaseFireOverlay/CeaseFireText"})
        EXPECT_TRUE(Find(path)) << path;

    // Rectangles are read without a frame having run since the HUD was built, so the layout is
    // forced first.
    vk::Canvas::ForceUpdateCanvases(world.scene());
    // Safe area 2200 high: s = 48.4, bar = 28 x 4 = 112, across the safe area's bottom edge.
    const vk::Rect bar = Find("HudSafeArea/HudContentRoot/BottomBar")->GetComponent<vk::RectTransform>()->rect();
    EXPECT_FLOAT_EQ(bar.height, 112);
    const auto* canvas = hud->GetComponent<vk::Canvas>();
    const vk::Rect barOnScreen = Find("HudSafeArea/HudContentRoot/BottomBar")->GetComponent<vk::RectTransform>()->worldBounds();
    EXPECT_NEAR(barOnScreen.y, 100, 1e-3);
    // World bounds are in pixels while the bar's height is in canvas units, so the scale factor
    // converts between them here and below.
    EXPECT_NEAR(barOnScreen.height, 112 * canvas->scaleFactor(), 1e-3);
    EXPECT_NEAR(barOnScreen.width, 1080, 1e-3);

    const vk::Text* ammo = TextAt("HudSafeArea/HudContentRoot/BottomBar/AmmoText");
    EXPECT_EQ(ammo->fontSize, 58);
    EXPECT_EQ(ammo->alignment, vk::TextAnchor::MiddleRight);
    const vk::Rect ammoRect = ammo->rectTransform()->worldBounds();
    // The text ends 28 canvas units short of the bar's right edge.
    EXPECT_NEAR(ammoRect.x + ammoRect.width, barOnScreen.x + barOnScreen.width - 28 * canvas->scaleFactor(), 1e-2);
    const vk::RectTransform* timer = TextAt("HudSafeArea/HudContentRoot/TimerText")->rectTransform();
    // The timer starts 12 units above the bar, so 124 units above the safe area's lower edge at
    // pixel 100.
    EXPECT_NEAR(timer->worldBounds().y, 100 + (112 + 12) * canvas->scaleFactor(), 1e-2);
    EXPECT_FALSE(Find("HudSafeArea/HudContentRoot/TimerText")->activeSelf());

    const vk::Text* cease = RuntimeBootstrap::state.hud.ceaseFireText.Get();
    ASSERT_TRUE(cease);
    EXPECT_EQ(cease->text, "Cease Firing - Target Complete!");
    EXPECT_EQ(cease->fontSize, 81);
    EXPECT_EQ(cease->fontStyle, vk::FontStyle::Bold);
    EXPECT_FALSE(RuntimeBootstrap::state.hud.ceaseFireOverlay->activeSelf());
    EXPECT_FALSE(RuntimeBootstrap::state.hud.roundCompletePanel->activeSelf());
    EXPECT_EQ(RuntimeBootstrap::state.hud.roundCompleteScoreText->text, "Score: 0");
    EXPECT_EQ(RuntimeBootstrap::state.hud.roundCompleteMenuRect->sizeDelta, vk::Vec2(360, 90));
    EXPECT_EQ(RuntimeBootstrap::state.hud.roundCompleteMenuRect->anchoredPosition, vk::Vec2(0, 24));
    EXPECT_EQ(TextAt("HudSafeArea/HudContentRoot/BottomBar/BackButton/Label")->text, "Back");
}

TEST_F(HudFixture, BackButtonTapInvokesTheBackAction)
{
    vk::Canvas::ForceUpdateCanvases(world.scene());
    const vk::Rect r = Find("HudSafeArea/HudContentRoot/BottomBar/BackButton")->GetComponent<vk::RectTransform>()->worldBounds();
    const vk::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    world.input().QueueTouch(0, vk::TouchPhase::Began, centre);
    world.Step();
    // While the finger is down the HUD must claim the pointer, under the same id the touch was
    // queued with.
    EXPECT_TRUE(vk::EventSystem::Current(world.scene())->IsPointerOverGameObject(0));
    world.input().QueueTouch(0, vk::TouchPhase::Ended, centre);
    world.Step();
    EXPECT_EQ(backs, 1);
}

TEST_F(HudFixture, OverlayWritesAmmoTimerWarningAndScoreVisibility)
{
    // Inserting fills the magazine and racking moves a round into the chamber, so both halves of
    // the line have something to show.
    weapon->TryInsertFreshMagazine();
    bool ejected = false;
    weapon->RackSlide(ejected);
    world.Step();
    EXPECT_EQ(TextAt("HudSafeArea/HudContentRoot/BottomBar/AmmoText")->text,
              std::to_string(weapon->MagazineRounds()) + " / " + std::to_string(weapon->ChamberRounds()));

    RuntimeBootstrap::state.round.activeRoundUsesTimer = true;
    RuntimeBootstrap::state.round.activeRoundTimeRemainingSeconds = 10.2f;
    world.Step();
    vk::Text* timer = TextAt("HudSafeArea/HudContentRoot/TimerText");
    EXPECT_TRUE(timer->gameObject()->activeSelf());
    EXPECT_EQ(timer->text, "11");
    EXPECT_EQ(timer->color, UIOverlay::TextColor);
    // The two times lie on either side of ten seconds: 10.2 reads 11 in the normal colour, 9.9
    // reads 10 in the low one.
    RuntimeBootstrap::state.round.activeRoundTimeRemainingSeconds = 9.9f;
    world.Step();
    EXPECT_EQ(timer->text, "10");
    EXPECT_EQ(timer->color, UIOverlay::TimerLowColor);
    RuntimeBootstrap::state.selection.debugSightAdjustActive = true; // calibration: no timer, no score line
    world.Step();
    EXPECT_FALSE(timer->gameObject()->activeSelf());
    EXPECT_FALSE(TextAt("HudSafeArea/HudContentRoot/BottomBar/ScoreText")->gameObject()->activeSelf());
    RuntimeBootstrap::state.selection.debugSightAdjustActive = false;

    // Two side-on shots 1 s apart keep the warning up until 1.1 s after the second.
    vk::SceneObject* warning = Find("HudSafeArea/HudContentRoot/BottomBar/WarningText");
    controller->OperationShotFired.Invoke();
    world.StepSeconds(1.0);
    controller->OperationShotFired.Invoke();
    // Now 2 s after the first shot, a warning timed from that shot alone would have ended at 1.1
    // s. It is still up because the second shot started the time anew.
    world.StepSeconds(1.0);
    world.Step();
    EXPECT_TRUE(warning->activeSelf());
    EXPECT_EQ(warning->GetComponent<vk::Text>()->text, "BE CAREFUL!");
    // This takes the clock just beyond 1.1 s after the second shot.
    world.StepSeconds(0.15);
    EXPECT_FALSE(warning->activeSelf());

    // Bullseye score line (shown on the preview only), hidden outside timed plinking.
    EXPECT_EQ(RuntimeBootstrap::state.hud.previewScoreText->text, "Score: " + score->DisplayScore() + " | Group: " + score->DisplayGroup());
    EXPECT_FALSE(TextAt("HudSafeArea/HudContentRoot/BottomBar/ScoreText")->gameObject()->activeSelf());
    EXPECT_FALSE(RuntimeBootstrap::state.hud.previewScoreText->gameObject()->activeSelf());
}

// The lines are formatted again only when what they show changes: each later change must still
// reach them, however many frames it comes after.
TEST_F(HudFixture, LinesFollowEveryLaterChange)
{
    vk::Text* ammo = TextAt("HudSafeArea/HudContentRoot/BottomBar/AmmoText");
    vk::Text* preview = RuntimeBootstrap::state.hud.previewScoreText.Get();
    ASSERT_TRUE(ammo && preview);
    auto expectedScore = [&] { return "Score: " + score->DisplayScore() + " | Group: " + score->DisplayGroup(); };
    weapon->TryInsertFreshMagazine();
    world.Step(3);
    // The line with a magazine in but before racking is kept, to prove below that racking altered
    // it.
    const std::string loaded = ammo->text;
    bool ejected = false;
    weapon->RackSlide(ejected);
    world.Step(3);
    EXPECT_EQ(ammo->text, std::to_string(weapon->MagazineRounds()) + " / " + std::to_string(weapon->ChamberRounds()));
    EXPECT_NE(ammo->text, loaded);

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a hit", [&] { score->AddScore(9); }},
        {"an X alone", [&] { score->AddScore(0, true); }},
        {"a group", [&] { score->RegisterHit({0, 0}); score->RegisterHit({0.05f, 0}); }},
        {"a miss", [&] { score->RegisterOffTargetShot(); }},
        {"a new round", [&] { score->ResetScore(); }},
    };
    // The rows build on one another: the miss turns an existing group into a dash, and the new
    // round clears the score, the X and the dash left by the rows before it.
    for (const auto& c : changes) {
        const std::string before = preview->text;
        c.change();
        world.Step();
        EXPECT_EQ(preview->text, expectedScore()) << c.what;
        // Equality alone would also pass if a change had no visible effect, so the line must
        // differ from the one before as well.
        EXPECT_NE(preview->text, before) << c.what;
    }
}

TEST(UIOverlayHints, FirstApplicableHintWins)
{
    vk::test::TestWorld world;
    auto* state = world.scene().CreateObject("W")->AddComponent<WeaponState>();
    // The magazine comes out first, so that racking empties the chamber instead of feeding it
    // again and the loop can end.
    state->TryEjectMagazine();
    bool ejected = false;
    while (state->ChamberRounds() > 0)
        state->RackSlide(ejected);
    EXPECT_EQ(UIOverlay::GetWeaponHint(*state), "Rotate right, bump up to seat a mag, then rack to chamber.");
    state->TryInsertFreshMagazine();
    EXPECT_EQ(UIOverlay::GetWeaponHint(*state),
              "Empty chamber. Rotate right, pull the slide fully rearward, release to chamber.");
    // Racking with the magazine in chambers a round, which leaves neither of the earlier hints
    // applicable.
    state->RackSlide(ejected);
    EXPECT_EQ(UIOverlay::GetWeaponHint(*state),
              "Volume buttons fire. Swipe anywhere to rotate. Tap the mag release button to drop the mag.");
}

TEST(CalibrationReadoutTest, SaysHowFarEachSightWasMovedInClicks)
{
    struct Case {
        vk::Vec2 rear, front;
        const char* text;
    };
    // Only the vertical part is reported: the rear sight's 3 clicks sideways in the last row do
    // not appear. The sign chooses up or down, and zero reads as not moved.
    for (const Case& c : {Case{{0, 0}, {0, 0}, "Rear sight: not moved  |  Front sight: not moved"},
                          Case{{0, 2}, {0, -1}, "Rear sight: 2 up  |  Front sight: 1 down"},
                          Case{{3, -12}, {0, 7}, "Rear sight: 12 down  |  Front sight: 7 up"}})
        EXPECT_EQ(CalibrationScreens::FormatReadout(c.rear, c.front), c.text);
}

} // namespace
} // namespace velkaro
