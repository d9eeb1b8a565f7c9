/*
 * Drives the focus controller through simulated touches, mouse moves, row clicks and direct calls,
 * then checks what reaches the selector and the camera. A chosen plane passes from the controller
 * to a DepthFocusBlurEffect on the camera's object, which in turn sets the DepthOfField beside it,
 * so the tests read results at both ends of that chain. Queued input takes effect in the next
 * world.Step(), while SetFocusPlane, row clicks and SetRealLifeFocusEnabled act at once. The
 * planes run outwards from Back through Front to Target.
 */
#include "UI/DepthFocusBlurEffect.h"
#include "UI/VisionFocusController.h"

#include "Input/RangeGestureInput.h"
#include "Session/RuntimeBootstrapState.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/NullRenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

using vk::TouchPhase;
using vk::Vec2;

// A main camera, a gesture recogniser, the three selector rows and the controller, configured the way
// the HUD does it (no weapon view: default sight distances, the drag runs without a hold).
class VisionFocusTest : public ::testing::Test {
protected:
    vk::test::TestWorld world;
    vk::Camera* camera = nullptr;
    RangeGestureInput* gestures = nullptr;
    VisionFocusController* focus = nullptr;
    vk::SceneObject* selector = nullptr;
    vk::Button* rows[3] = {}; // target, front, back

    void SetUp() override
    {
        // The bootstrap state outlives a single test, so it is cleared both here and in TearDown;
        // whatever another test left there would otherwise carry over.
        RuntimeBootstrap::ResetState();
        world.input().SetScreen(1080, 2400);
        vk::SceneObject* cameraObject = world.scene().CreateObject("Main Camera");
        camera = cameraObject->AddComponent<vk::Camera>();
        camera->taggedMain = true;
        gestures = world.scene().CreateObject("Gestures")->AddComponent<RangeGestureInput>();
        selector = world.scene().CreateObject("VisionFocusIndicator");
        const char* names[] = {"FocusTarget", "FocusFront", "FocusBack"};
        for (int i = 0; i < 3; ++i) {
            vk::SceneObject* row = world.scene().CreateObject(names[i], &selector->transform());
            row->AddComponent<vk::UiImage>();
            rows[i] = row->AddComponent<vk::Button>();
            world.scene().CreateObject("Label", &row->transform())->AddComponent<vk::Text>();
        }
        focus = world.scene().CreateObject("VisionFocus")->AddComponent<VisionFocusController>();
        // The two null arguments are the weapon view and the range target. The blur effect and the
        // selector's CanvasGroup exist once Configure returns, so tests may use them before the
        // first step.
        focus->Configure(camera, gestures, nullptr, nullptr, selector, rows[0], rows[1], rows[2], true);
        focus->graphicsQuality = GraphicsQualityMode::ExtraHigh; // the whole picture blurs at the top preset
    }
    void TearDown() override { RuntimeBootstrap::ResetState(); }

    DepthFocusBlurEffect* effect() const { return camera->gameObject()->GetComponent<DepthFocusBlurEffect>(); }
    vk::DepthOfField* dof() const { return camera->gameObject()->GetComponent<vk::DepthOfField>(); }

    // One finger from `from` to `to` in `frames` moves of one frame each, then lifted.
    void Stroke(Vec2 from, Vec2 to, int frames, bool lift = true)
    {
        world.input().QueueTouch(0, TouchPhase::Began, from);
        world.Step();
        // The frame count sets the duration and so the kind of gesture: 3 moves make a quick
        // flick, 60 a slow drag. The last move lands on `to`, since i / frames reaches 1.
        for (int i = 1; i <= frames; ++i) {
            world.input().QueueTouch(0, TouchPhase::Moved, from + (to - from) * (float(i) / float(frames)));
            world.Step();
        }
        // With lift false the finger stays down, and the caller must queue the further moves and
        // the Ended event itself.
        if (lift) {
            world.input().QueueTouch(0, TouchPhase::Ended, to);
            world.Step();
        }
    }
};

TEST_F(VisionFocusTest, PlanesMapToDistancesAndLensStrengths)
{
    struct Case {
        FocusPlane plane;
        bool rotated;
        float distance, strength;
    } cases[] = {
        {FocusPlane::Back, false, 0.44f, 0.22f},
        {FocusPlane::Front, false, 0.84f, 0.144f},
        {FocusPlane::Target, false, 18.0f, 0.3971f},
        {FocusPlane::Target, true, 0.67f, 0.063f}, // the operation pose overrides any plane
        {FocusPlane::Back, true, 0.67f, 0.063f},
    };
    for (const Case& c : cases) {
        focus->SetFocusPlane(c.plane);
        gestures->SetGunRotated(c.rotated, false);
        world.Step();
        const DepthFocusBlurEffect* e = effect();
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(e->focusDistance, c.distance, 1e-4f) << int(c.plane) << c.rotated;
        // The strength is worked out from the three settings found on the effect, so a change to a
        // plane's settings or to the formula shows up here.
        const float s = DepthFocusBlurEffect::GetFocusStrength(e->maxBlurPixels, e->diopterScale, e->baseBlurPixels);
        EXPECT_NEAR(s, c.strength, 1e-4f) << int(c.plane) << c.rotated;
        ASSERT_NE(dof(), nullptr);
        EXPECT_TRUE(dof()->enabled());
        // A stronger blur means a wider aperture and a longer lens: at Back, 0.22 gives 12 - 2.112
        // = 9.888 and 32 + 7.92 = 39.92.
        EXPECT_NEAR(dof()->aperture, 12 - 9.6f * c.strength, 2e-3f);
        EXPECT_NEAR(dof()->focalLength, 32 + 36 * c.strength, 4e-3f);
        EXPECT_EQ(dof()->kernelSize, vk::DepthOfFieldKernel::Small);
    }
    // The last case left Back selected while the rotated pose showed 0.67, so 0.44 here means the
    // pose only covers the plane and does not replace it.
    gestures->SetGunRotated(false, false);
    world.Step();
    EXPECT_NEAR(effect()->focusDistance, 0.44f, 1e-4f) << "rotating back restores the selected plane";
}

TEST(DepthFocusBlurMapping, StrengthGivesApertureFocalLengthAndKernel)
{
    EXPECT_NEAR(DepthFocusBlurEffect::GetAperture(0.144f), 10.6176f, 1e-4f);
    EXPECT_NEAR(DepthFocusBlurEffect::GetFocalLength(0.144f), 37.184f, 1e-4f);
    struct Case {
        float strength;
        vk::DepthOfFieldKernel kernel;
    } cases[] = {{0.5499f, vk::DepthOfFieldKernel::Small},  {0.55f, vk::DepthOfFieldKernel::Medium},
                 {0.85f, vk::DepthOfFieldKernel::Large},    {0.9499f, vk::DepthOfFieldKernel::Large},
                 {0.95f, vk::DepthOfFieldKernel::VeryLarge}};
    // Each threshold belongs to the larger kernel: 0.5499 is Small, 0.55 already Medium. The
    // strengths go in directly; GetFocusStrength tops out at 0.76 and would not reach 0.85 or
    // 0.95.
    for (const Case& c : cases)
        EXPECT_EQ(DepthFocusBlurEffect::GetKernelSize(c.strength), c.kernel) << c.strength;
    // Every term saturates: the largest settings give 0.03 + 0.36 + 0.25 + 0.12 = 0.76.
    EXPECT_NEAR(DepthFocusBlurEffect::GetFocusStrength(100, 100, 100), 0.76f, 1e-5f);
}

TEST_F(VisionFocusTest, FarFocusLimitsAndTargetDistance)
{
    focus->SetFocusPlane(FocusPlane::Target);
    // Half a metre is nearer than the front sight, so the lower limit 0.82 + 0.3 = 1.12 applies
    // instead.
    focus->environmentFocusDistanceMeters = 0.5f;
    EXPECT_NEAR(focus->GetFarFocusDistance(), 0.82f + 0.3f, 1e-5f) << "raised to front + 0.3";
    focus->environmentFocusDistanceMeters = 500;
    EXPECT_NEAR(focus->GetFarFocusDistance(), 90, 1e-5f);

    vk::SceneObject* target = world.scene().CreateObject("RangeTarget");
    target->transform().SetPosition({0, 0, 22.86f});
    focus->Configure(nullptr, nullptr, nullptr, target, selector, rows[0], rows[1], rows[2], true);
    // Configure selects Front again, so Target has to be chosen once more.
    focus->SetFocusPlane(FocusPlane::Target);
    EXPECT_NEAR(focus->GetFarFocusDistance(), 90, 1e-5f) << "the target counts only when asked";
    focus->useTargetDistanceForFarFocus = true;
    // 22.86 lies between the limits 1.12 and 90, so the target's distance comes back unchanged.
    EXPECT_NEAR(focus->GetFarFocusDistance(), 22.86f, 1e-4f);
    EXPECT_EQ(focus->focusPlane, FocusPlane::Target);
}

TEST_F(VisionFocusTest, SwipeShortcutRules)
{
    // The cases close in on the limits: the short step begins above 90 and no higher than 120
    // pixels, its time limit lies between 0.2 and 0.5 seconds, and at 250 pixels 0.6 seconds is no
    // obstacle. Positive y is up, which moves outwards.
    struct Case {
        FocusPlane from;
        Vec2 travel;
        float seconds;
        FocusPlane expected;
    } cases[] = {
        {FocusPlane::Back, {0, 250}, 0.6f, FocusPlane::Target},   // long: jumps whatever the duration
        {FocusPlane::Target, {0, -250}, 0.6f, FocusPlane::Back},
        {FocusPlane::Back, {0, 120}, 0.2f, FocusPlane::Front},    // short and quick: one step
        {FocusPlane::Front, {0, -120}, 0.2f, FocusPlane::Back},
        {FocusPlane::Back, {0, 120}, 0.5f, FocusPlane::Back},     // short but slow
        {FocusPlane::Back, {110, 120}, 0.2f, FocusPlane::Back},   // not vertical enough: 120 < 110 x 1.15
        {FocusPlane::Back, {0, 90}, 0.1f, FocusPlane::Back},      // below the short step
        {FocusPlane::Target, {0, 120}, 0.2f, FocusPlane::Target}, // a step stops at the end
    };
    for (const Case& c : cases) {
        focus->SetFocusPlane(c.from);
        // Called directly with a made-up duration. No frame runs, so the drag cannot add steps of
        // its own and the swipe alone decides the plane.
        focus->TrySwipeShortcut({300, 800}, Vec2(300, 800) + c.travel, c.seconds);
        EXPECT_EQ(focus->focusPlane, c.expected) << int(c.from) << " " << c.travel.x << "," << c.travel.y << " " << c.seconds;
    }
}

TEST_F(VisionFocusTest, QuickFlickOfAFingerOrTheMouseStepsThePlane)
{
    focus->SetFocusPlane(FocusPlane::Back);
    focus->dragStepPixels = 1000; // keep the drag out of this test
    Stroke({500, 900}, {500, 1020}, 3);
    EXPECT_EQ(focus->focusPlane, FocusPlane::Front);

    world.input().SetMousePresent(true);
    world.input().QueueMouseMove({500, 1000});
    world.input().QueueMouseButton(0, true);
    world.Step();
    // The mouse goes down 120 pixels, the same distance as the finger went up, so Front turns into
    // Back again.
    world.input().QueueMouseMove({500, 880});
    world.Step();
    world.input().QueueMouseButton(0, false);
    world.Step();
    EXPECT_EQ(focus->focusPlane, FocusPlane::Back);
}

TEST_F(VisionFocusTest, DraggingWhileHoldingStepsOutwardsAndKeepsTheRemainder)
{
    focus->SetFocusPlane(FocusPlane::Back);
    Stroke({500, 600}, {500, 800}, 60, false); // a slow drag: no swipe shortcut when lifted
    // One step takes 90 pixels: 200 = 2 x 90 + 20, so the plane goes Back, Front, Target and 20
    // pixels stay in the accumulator.
    EXPECT_EQ(focus->focusPlane, FocusPlane::Target);
    EXPECT_NEAR(focus->touchAccumulatedY, 20, 1e-3f);
    // Another 100 pixels bring the 20 to 120. A step of 90 is taken off although Target is the
    // last plane, which leaves 30; stored travel would otherwise delay a drag back inwards.
    for (int i = 1; i <= 10; ++i) {
        world.input().QueueTouch(0, TouchPhase::Moved, {500, 800 + 10.0f * i});
        world.Step();
    }
    EXPECT_EQ(focus->focusPlane, FocusPlane::Target) << "travel past the end is used up without effect";
    EXPECT_NEAR(focus->touchAccumulatedY, 30, 1e-3f);
    world.input().QueueTouch(0, TouchPhase::Ended, {500, 900});
    world.Step();
    EXPECT_EQ(focus->touchFocusFingerId, -1);
    EXPECT_EQ(focus->focusPlane, FocusPlane::Target);

    // The inverted presentation turns the physical upward drag into a downward one.
    focus->SetPresentationInverted(true);
    // The drag starts at Target, where steps outwards would do nothing; ending at Back takes two
    // steps inwards.
    Stroke({500, 600}, {500, 800}, 60);
    EXPECT_EQ(focus->focusPlane, FocusPlane::Back);
}

TEST_F(VisionFocusTest, OperationPoseAndSwitchingOffClearGesturesAndHideTheSelector)
{
    const vk::CanvasGroup* group = selector->GetComponent<vk::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->blocksRaycasts);

    world.input().QueueTouch(0, TouchPhase::Began, {500, 600});
    world.Step();
    EXPECT_EQ(focus->touchFocusFingerId, 0);
    // The pose changes while the finger is down, so the gesture has to be dropped midway: the next
    // move of 300 pixels would otherwise be worth three steps.
    gestures->SetGunRotated(true, true);
    world.input().QueueTouch(0, TouchPhase::Moved, {500, 900});
    world.Step();
    EXPECT_EQ(focus->touchFocusFingerId, -1);
    EXPECT_EQ(focus->focusPlane, FocusPlane::Front) << "no cycling in the operation pose";
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    // The finger lifts in the very frame the pose returns. It was let go at the turn, so its 300
    // pixels no longer count as a swipe.
    world.input().QueueTouch(0, TouchPhase::Ended, {500, 900});
    gestures->SetGunRotated(false, false);
    world.Step();
    EXPECT_EQ(group->alpha, 1);

    // Switching off works at once, before any step; the step further down checks that the
    // per-frame update does not turn the lens back on.
    focus->SetRealLifeFocusEnabled(false);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(dof()->enabled());
    world.Step();
    EXPECT_FALSE(dof()->enabled()) << "stays off frame after frame";
    // 300 pixels in three moves would do as a drag and as a long swipe, so an unchanged plane
    // shows that neither is acted on while focus is off.
    Stroke({500, 600}, {500, 900}, 3);
    EXPECT_EQ(focus->focusPlane, FocusPlane::Front);
    focus->SetRealLifeFocusEnabled(true);
    EXPECT_TRUE(dof()->enabled());
}

TEST_F(VisionFocusTest, RowsShowAndChooseThePlane)
{
    auto background = [&](int i) { return rows[i]->gameObject()->GetComponent<vk::UiImage>()->color; };
    auto label = [&](int i) { return rows[i]->gameObject()->GetComponentInChildren<vk::Text>(); };
    // Invoke runs the listeners before it returns, so the plane and the colours can be checked
    // without a step.
    rows[0]->onClick.Invoke();
    EXPECT_EQ(focus->focusPlane, FocusPlane::Target);
    EXPECT_EQ(background(0), focus->selectedBackgroundColor);
    EXPECT_EQ(label(0)->fontStyle, vk::FontStyle::Bold);
    EXPECT_EQ(label(0)->color, focus->selectedTextColor);
    for (int i : {1, 2}) {
        EXPECT_EQ(background(i), focus->unselectedBackgroundColor);
        EXPECT_EQ(label(i)->fontStyle, vk::FontStyle::Normal);
        EXPECT_EQ(label(i)->color, focus->unselectedTextColor);
    }
    rows[2]->onClick.Invoke();
    EXPECT_EQ(focus->focusPlane, FocusPlane::Back);
    EXPECT_EQ(background(2), focus->selectedBackgroundColor);

    // A second Configure does not bind the rows twice, and starts again at Front.
    focus->Configure(nullptr, nullptr, nullptr, nullptr, selector, rows[0], rows[1], rows[2], true);
    EXPECT_EQ(focus->focusPlane, FocusPlane::Front);
    int changes = 0;
    rows[1]->onClick.Add([&] { ++changes; });
    rows[1]->onClick.Invoke();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(focus->focusPlane, FocusPlane::Front);
}

// The default preset blurs too, over a band through the sight picture; the top preset over the whole
// picture.
TEST_F(VisionFocusTest, BlurRunsAtTheDefaultPresetAndAbove)
{
    auto* renderer = dynamic_cast<vk::NullRenderSystem*>(&world.engine().renderer());
    ASSERT_NE(renderer, nullptr);
    struct Case {
        GraphicsQualityMode mode;
        bool runs;
        vk::Rect region;
    } cases[] = {{GraphicsQualityMode::Low, false, {}},
                 {GraphicsQualityMode::Medium, false, {}},
                 {GraphicsQualityMode::High, true, {0, 0.32f, 1, 0.36f}},
                 {GraphicsQualityMode::ExtraHigh, true, {0, 0, 1, 1}}};
    for (const Case& c : cases) {
        focus->graphicsQuality = c.mode;
        // The counter runs on through the whole test, so only the difference over one step counts.
        const int before = renderer->depthOfFieldCount();
        world.Step();
        EXPECT_EQ(dof()->enabled(), c.runs) << int(c.mode);
        ASSERT_EQ(renderer->depthOfFieldCount() - before, c.runs ? 1 : 0) << int(c.mode);
        if (!c.runs)
            continue;
        // This is the latest pass drawn, so it describes the current preset only if a pass ran in
        // this step; presets without blur have left the loop by now.
        const vk::Rect r = renderer->lastDepthOfField().region;
        EXPECT_NEAR(r.x, c.region.x, 1e-4f) << int(c.mode);
        EXPECT_NEAR(r.y, c.region.y, 1e-4f) << int(c.mode);
        EXPECT_NEAR(r.width, c.region.width, 1e-4f) << int(c.mode);
        EXPECT_NEAR(r.height, c.region.height, 1e-4f) << int(c.mode);
        EXPECT_NEAR(renderer->lastDepthOfField().focusDistance, 0.84f, 1e-4f);
    }
}

TEST_F(VisionFocusTest, BlurEffectClampsItsSettingsAndLeavesWithItsCamera)
{
    DepthFocusBlurEffect* e = effect();
    // The arguments are distance, diopter scale, largest blur and base blur. Each is out of range
    // and goes to its nearest limit: 0.01 up to 0.05, -1 up to 0, and 99 down to 32 and 16.
    e->SetFocus(0.01f, -1, 99, 99);
    EXPECT_FLOAT_EQ(e->focusDistance, 0.05f);
    EXPECT_FLOAT_EQ(e->diopterScale, 0);
    EXPECT_FLOAT_EQ(e->maxBlurPixels, 32);
    EXPECT_FLOAT_EQ(e->baseBlurPixels, 16);
    EXPECT_FLOAT_EQ(dof()->focusDistance, 0.1f) << "the lens focuses no nearer than 10 cm";

    e->SetEnabled(false);
    EXPECT_FALSE(dof()->enabled());
    world.scene().DestroyImmediate(focus); // it would put a new one on the camera
    world.scene().DestroyImmediate(e);
    world.Step();
    EXPECT_EQ(dof(), nullptr) << "the effect it added goes with it";
}

} // namespace
} // namespace velkaro
