// The target magnifier: the target camera's framing and picture, the sizing of the view, the sight
// camera's follower, and the view's choice of picture as the hold button, the calibration round, the
// gun's rotation and the round result change it.
#include "support/TestWorld.h"
#include "support/UiGeometry.h"

#include "Content/RangeLevelDefinition.h"
#include "Input/RangeGestureInput.h"
#include "Session/RangeSession.h"
#include "Session/RuntimeBootstrap.h"
#include "Session/RuntimeBootstrapState.h"
#include "Targets/HitVisibility.h"
#include "UI/HoldButton.h"
#include "UI/TargetMagnifierCameras.h"
#include "UI/TargetMagnifierController.h"
#include "UI/TargetMagnifierUi.h"
#include "UI/TargetMagnifierView.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

using namespace RuntimeBootstrap;

TEST(TargetCameraFramingTest, FramesTheFaceFromJustInFront)
{
    struct Case {
        const char* name;
        vk::Vec3 extents;
        float aspect, orthographicSize, distance, farClip;
    };
    // Paper: 0.225 * 1.03 = 0.23175 and 0.225 * 1.2 = 0.27. The tiny target counts as half of 5
    // cm, 0.025, giving 0.02575; 1.2 times that is only 0.03, so the 0.2 minimum distance applies.
    // In the deep course the depth of 50 leaves size and distance to the height of 0.5 (0.515 and
    // 0.6) and moves only the far clip, from 80 to 108.
    const Case cases[] = {
        {"paper 0.3 x 0.45", {0.15f, 0.225f, 0}, 0.3f / 0.45f, 0.23175f, 0.27f, 80},
        {"tiny target is taken as 5 cm", {0.001f, 0.001f, 0}, 1, 0.02575f, 0.2f, 80},
        {"deep course reaches past it", {1, 0.5f, 50}, 2, 0.515f, 0.6f, 108},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vk::Vec3 position(0.5f, 1.4f, 12);
        // With the face pointing towards negative z, the camera has to stand at a smaller z than
        // the target and look along positive z; the paper case puts it at 12 - 0.27 = 11.73.
        const vk::Vec3 forward(0, 0, -1); // the face looks back at the shooter
        const TargetCameraFraming f = ComputeTargetCameraFraming({position, c.extents}, position, forward);
        EXPECT_NEAR(f.aspect, c.aspect, 1e-5f);
        EXPECT_NEAR(f.orthographicSize, c.orthographicSize, 1e-5f);
        EXPECT_NEAR(glm::length(f.position - position), c.distance, 1e-5f);
        EXPECT_LT(f.position.z, position.z) << "in front of the face";
        const vk::Vec3 look = f.rotation * vk::math::Forward;
        EXPECT_NEAR(look.z, 1, 1e-5f) << "looking straight at the face";
        EXPECT_NEAR(f.nearClip, 0.02f, 1e-6f);
        EXPECT_NEAR(f.farClip, c.farClip, 1e-4f);
    }
}

// The width is the picture height times the aspect: 1024 * 0.6667 = 682.67 gives 683. The two half
// cases separate rounding to even from rounding up, which would turn 2.5 into 3. The last case,
// 1.024, keeps the width at one pixel instead of zero.
TEST(TargetCameraFramingTest, PictureWidthFollowsTheAspectRoundedHalfToEven)
{
    EXPECT_EQ(GetMagnifierTextureWidth(0.3f / 0.45f, 1024), 683);
    EXPECT_EQ(GetMagnifierTextureWidth(0.5f, 5), 2) << "2.5 goes to the even neighbour";
    EXPECT_EQ(GetMagnifierTextureWidth(0.5f, 7), 4) << "3.5 goes to the even neighbour";
    EXPECT_EQ(GetMagnifierTextureWidth(0.001f, 1024), 1) << "below 2 becomes 1";
}

// Outside plinking the view keeps the picture's aspect and grows until the first screen side is
// reached. A 640 x 960 picture on 2400 x 1080 is limited by height, so its width is 1080 * 640 /
// 960 = 720; on 1080 x 1920 the width limits it and the height is 1080 * 960 / 640 = 1620.
// Plinking ignores the picture's shape and takes min(2400, 1080) for both sides.
TEST(TargetMagnifierViewSizeTest, LargestRectangleOfThePictureThatFitsTheScreen)
{
    struct Case {
        const char* name;
        int textureWidth, textureHeight;
        vk::Vec2 screen;
        bool plinking;
        vk::Vec2 expected;
    };
    const Case cases[] = {
        {"landscape screen: full height", 640, 960, {2400, 1080}, false, {720, 1080}},
        {"portrait screen: full width", 640, 960, {1080, 1920}, false, {1080, 1620}},
        {"wide picture on a portrait screen", 1600, 800, {1080, 1920}, false, {1080, 540}},
        {"height below 2 counts as 1", 4, 1, {1080, 1920}, false, {1080, 270}},
        {"plinking: a square of the shorter side", 640, 960, {2400, 1080}, true, {1080, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vk::Vec2 size = TargetMagnifierView::ComputeViewSize(c.textureWidth, c.textureHeight, c.screen, c.plinking);
        EXPECT_NEAR(size.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(size.y, c.expected.y, 1e-3f);
    }
}

// A small scene with just the objects the magnifier needs: a range, a quad as target, a main
// camera, the gesture input and a canvas. The helpers below read the view back from the global
// state, so apart from Shown, which checks for a missing overlay, and Hold, which searches the
// canvas, they depend on Build having produced a view.
struct MagnifierWorld : ::testing::Test {
    vk::test::TestWorld world;
    vk::SceneObject* range = nullptr;
    vk::SceneObject* target = nullptr;
    vk::Camera* main = nullptr;
    vk::Canvas* canvas = nullptr;
    RangeGestureInput* gestures = nullptr;

    void SetUp() override
    {
        ResetState();
        // The camera registered with HitVisibility is cleared by its own call next to ResetState,
        // here and in TearDown. BuildTargetCamera registers a camera that dies with this test's
        // world, so the registration must not outlive the test.
        HitVisibility::SetMagnifierCamera(nullptr);
        // The screen matches the canvas's 1080 x 1920 reference size, so one canvas unit is one
        // pixel unless a test changes the screen.
        world.input().SetScreen(1080, 1920);
        vk::Scene& scene = world.scene();
        range = scene.CreateObject("RangeRuntime");
        target = vk::Primitives::Create(scene, vk::PrimitiveType::Quad, "RangeTarget", &range->transform());
        target->transform().SetPositionAndRotation({0, 1.5f, 23.86f}, vk::math::LookRotation({0, 0, -1}));
        // A scale of 0.3 x 0.45 gives the quad half extents of 0.15 and 0.225, the paper case of
        // the framing test, so the same 0.23175 and 0.27 are expected of the built camera.
        target->transform().SetLocalScale({0.3f, 0.45f, 1});
        vk::SceneObject* cameraObject = scene.CreateObject("Main Camera");
        cameraObject->transform().SetPosition({0, 1.6f, 1});
        main = cameraObject->AddComponent<vk::Camera>();
        // The settings given here are what the magnifier cameras are later compared with: the
        // target camera takes over the background and HDR, the sight camera the culling mask and
        // the far plane of 300.
        main->taggedMain = true;
        main->clearFlags = vk::CameraClearFlags::SolidColor;
        main->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
        main->allowHDR = true;
        main->cullingMask = 0x1FFu;
        main->farClipPlane = 300;
        gestures = scene.CreateObject("Gestures")->AddComponent<RangeGestureInput>();
        canvas = vk::ui::CreateCanvas(scene, "HUD", nullptr, {1080, 1920}, 0.5f);
        world.Step();
    }
    void TearDown() override
    {
        ResetState();
        HitVisibility::SetMagnifierCamera(nullptr);
    }

    // The round's magnifier as the round start and the display build it.
    void Build(bool calibration, bool plinking = false)
    {
        // The round's kind goes into the global selection before anything is built, and is also
        // passed to BuildMagnifierUi as arguments. Both must describe the same kind of round.
        state.selection.debugSightAdjustActive = calibration;
        if (plinking) {
            auto level = std::make_shared<RangeLevelDefinition>();
            level->gameMode = LevelGameMode::TimedPlinking;
            state.selection.activeLevelDefinition = level;
        }
        const MagnifierCamera targetCamera = BuildTargetCamera(range, target);
        // Only a calibration round gets a sight camera. Otherwise the empty MagnifierCamera hands
        // BuildMagnifierUi a null camera and a null texture, which is the normal case and not a
        // failure.
        const MagnifierCamera sightCamera = calibration ? BuildSightCamera(range, main) : MagnifierCamera{};
        BuildMagnifierUi(canvas->gameObject(), targetCamera.camera, targetCamera.texture, sightCamera.camera,
                         sightCamera.texture, gestures, plinking, calibration);
    }
    // Null until a Build has succeeded. The camera helpers below dereference the result unchecked,
    // and SightCamera is itself null outside calibration.
    TargetMagnifierView* View() { return state.magnifier.magnifierView.Get(); }
    vk::Camera* TargetCamera() { return View()->targetCamera.Get(); }
    vk::Camera* SightCamera() { return View()->sightCamera.Get(); }
    // Searched by name on the current canvas at each call, so it still works after a test replaces
    // the canvas. It returns null in timed plinking, where the button is not built.
    HoldButton* Hold()
    {
        vk::Transform* button = canvas->transform().Find("TargetButton");
        return button ? button->gameObject().GetComponent<HoldButton>() : nullptr;
    }
    // Checks the overlay's own active flag, not its parents', and counts a missing overlay as not
    // shown.
    bool Shown() { return state.magnifier.magnifierOverlay && state.magnifier.magnifierOverlay->activeSelf(); }
    // A bare pointer for comparing identity: a test asks whether the image shows the very texture
    // a camera renders into, not one that looks alike.
    const vk::Texture* ShownPicture() { return View()->image->texture.get(); }
};

TEST_F(MagnifierWorld, TargetCameraLooksAtTheFaceIntoItsPicture)
{
    state.preferences.graphicsQualityMode = GraphicsQualityMode::High;
    const MagnifierCamera built = BuildTargetCamera(range, target);
    ASSERT_NE(built.camera, nullptr);
    vk::Camera& camera = *built.camera;
    EXPECT_EQ(camera.gameObject()->name(), "TargetCamera");
    EXPECT_EQ(camera.transform().parent(), &range->transform());
    EXPECT_FALSE(camera.enabled()) << "off until shown";
    EXPECT_TRUE(camera.orthographic);
    EXPECT_NEAR(camera.orthographicSize, 0.23175f, 1e-4f);
    // The quad stands at z 23.86 facing negative z, so the camera belongs 0.27 nearer the shooter,
    // at 23.59.
    EXPECT_NEAR(camera.transform().position().z, 23.86f - 0.27f, 1e-4f);
    EXPECT_EQ(camera.clearFlags, vk::CameraClearFlags::SolidColor);
    EXPECT_EQ(camera.backgroundColor, main->backgroundColor);
    EXPECT_TRUE(camera.allowHDR);
    ASSERT_EQ(camera.targetTexture, built.texture);
    EXPECT_EQ(built.texture->name(), "TargetMagnifier");
    EXPECT_EQ(built.texture->height(), 1024);
    EXPECT_EQ(built.texture->width(), 683);
    EXPECT_EQ(built.texture->depth(), 16);
    EXPECT_EQ(built.texture->antiAliasing(), 1) << "not multisampled even at High";
    EXPECT_EQ(HitVisibility::MagnifierCamera(), &camera) << "hole numbers follow this camera";

    // A missing range, target or main camera yields an empty result rather than a crash, so
    // callers have to check the camera before using it.
    EXPECT_EQ(BuildTargetCamera(nullptr, target).camera, nullptr);
    EXPECT_EQ(BuildTargetCamera(range, nullptr).camera, nullptr);
    EXPECT_EQ(BuildSightCamera(range, nullptr).camera, nullptr);
}

// The follower copies the main camera's pose and lens while frames run, not just once at build
// time. The main camera is therefore changed after building, and a Step is needed before the sight
// camera is compared.
TEST_F(MagnifierWorld, SightCameraFollowsTheMainCameraMagnified)
{
    state.preferences.graphicsQualityMode = GraphicsQualityMode::Low;
    const MagnifierCamera built = BuildSightCamera(range, main);
    ASSERT_NE(built.camera, nullptr);
    EXPECT_EQ(built.camera->gameObject()->name(), "SightCamera");
    EXPECT_FALSE(built.camera->orthographic);
    EXPECT_NEAR(built.camera->nearClipPlane, 0.01f, 1e-6f);
    EXPECT_EQ(built.texture->name(), "SightMagnifier");
    EXPECT_EQ(built.texture->height(), 512);
    // The width comes from the screen's shape, not the target's: 512 * 1080 / 1920 = 288.
    EXPECT_EQ(built.texture->width(), 288) << "the main camera's 1080 x 1920 aspect";
    EXPECT_EQ(built.texture->antiAliasing(), 1);

    main->transform().SetPositionAndRotation({0.2f, 1.7f, 1.1f}, vk::math::Euler({3, -2, 0}));
    main->fieldOfView = 55;
    main->nearClipPlane = 0.05f;
    world.Step();
    EXPECT_NEAR(glm::length(built.camera->transform().position() - main->transform().position()), 0, 1e-5f);
    EXPECT_NEAR(vk::math::Angle(built.camera->transform().rotation(), main->transform().rotation()), 0, 1e-2f);
    // Magnification is a narrower field of view: 55 * 0.22 = 12.1 degrees. The near plane, 0.01
    // when built, now follows the main camera's 0.05.
    EXPECT_NEAR(built.camera->fieldOfView, 55 * 0.22f, 1e-4f);
    EXPECT_NEAR(built.camera->nearClipPlane, 0.05f, 1e-6f);
    EXPECT_NEAR(built.camera->farClipPlane, 300, 1e-3f);
    EXPECT_EQ(built.camera->cullingMask, 0x1FFu);

    // 3 * 0.22 would be 0.66 degrees, so the lower limit of one degree takes over.
    main->fieldOfView = 3;
    world.Step();
    EXPECT_FLOAT_EQ(built.camera->fieldOfView, 1) << "never narrower than one degree";
}

// Null cameras and a zoom factor of 0 mean "leave as it is", so a second Configure can change one
// setting without knowing the others. A bare controller starts at 0.35; the 0.22 seen in the sight
// camera test is what BuildSightCamera sets.
TEST_F(MagnifierWorld, ControllerConfigureKeepsWhatIsNotGiven)
{
    auto* controller = range->AddComponent<TargetMagnifierController>();
    EXPECT_FLOAT_EQ(controller->zoomFactor, 0.35f);
    vk::Camera* other = world.scene().CreateObject("Other")->AddComponent<vk::Camera>();
    controller->Configure(main, other, 0.5f);
    controller->Configure(nullptr, nullptr, 0);
    EXPECT_EQ(controller->sourceCamera.Get(), main);
    EXPECT_EQ(controller->magnifierCamera.Get(), other);
    EXPECT_FLOAT_EQ(controller->zoomFactor, 0.5f);
}

TEST_F(MagnifierWorld, HoldingTargetShowsTheMagnifiedTargetAndItsNumbers)
{
    Build(false);
    vk::Transform& hud = canvas->transform();
    ASSERT_NE(View(), nullptr);
    // The backdrop and the view take the first two places among the canvas's children, in that
    // order and ahead of the buttons.
    EXPECT_EQ(hud.Find("MagnifierBackdrop")->GetSiblingIndex(), 0);
    EXPECT_EQ(hud.Find("MagnifierView")->GetSiblingIndex(), 1);
    EXPECT_NE(hud.Find("PlinkingTargetGridOverlay"), nullptr) << "beside the view, which plinking rounds never show";
    EXPECT_NE(hud.Find("ResetViewButton"), nullptr);
    vk::RectTransform* button = hud.Find("TargetButton")->gameObject().GetComponent<vk::RectTransform>();
    EXPECT_EQ(button->sizeDelta, vk::Vec2(360, 108));
    // The anchor is the top left corner and y points up, so (20, -20) lies 20 units in from the
    // left and 20 down from the top.
    EXPECT_EQ(button->anchorMin, vk::Vec2(0, 1));
    EXPECT_EQ(button->anchoredPosition, vk::Vec2(20, -20));
    EXPECT_FALSE(Shown()) << "hidden in an ordinary round";
    EXPECT_FALSE(HitVisibility::IsMagnified());

    // SetHeld takes effect within the call: overlay, backdrop, camera and hole numbers are all
    // checked with no Step in between.
    Hold()->SetHeld(true);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(state.magnifier.magnifierBackdrop->activeSelf());
    EXPECT_TRUE(TargetCamera()->enabled());
    EXPECT_TRUE(IsMagnifierTargetHeld());
    EXPECT_TRUE(HitVisibility::IsMagnified());
    EXPECT_EQ(ShownPicture(), TargetCamera()->targetTexture.get());
    // 683 x 1024 on a 1080 x 1920 portrait screen: the full width.
    EXPECT_NEAR(state.magnifier.magnifierView->rect->sizeDelta.x, 1080, 1e-3f);
    // The height keeps the picture's aspect: 1080 * 1024 / 683 is about 1619.2, which still fits
    // into 1920.
    EXPECT_NEAR(state.magnifier.magnifierView->rect->sizeDelta.y, 1080 * 1024.0f / 683, 1e-2f);

    Hold()->SetHeld(false);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(state.magnifier.magnifierBackdrop->activeSelf());
    EXPECT_FALSE(TargetCamera()->enabled());
    EXPECT_FALSE(IsMagnifierTargetHeld());
}

// Whether the target is held is the view's own answer: the display going away with the target held
// (the round torn down under the player's finger) leaves nothing held for the score line, the grid or
// the calibration pads of whatever comes next, with nobody else to reset it.
TEST_F(MagnifierWorld, TheHoldEndsWithTheView)
{
    Build(false);
    Hold()->SetHeld(true);
    ASSERT_TRUE(IsMagnifierTargetHeld());
    // Destroyed at once, so the next check needs no Step. The button is never released here; the
    // answer has to change because the view is gone.
    world.scene().DestroyImmediate(canvas->gameObject());
    EXPECT_FALSE(IsMagnifierTargetHeld());

    // The fixture's pointer must be replaced, since Hold and Build go through it and the old
    // canvas no longer exists.
    canvas = vk::ui::CreateCanvas(world.scene(), "HUD", nullptr, {1080, 1920}, 0.5f);
    Build(false);
    EXPECT_FALSE(IsMagnifierTargetHeld()) << "a new view starts released";
    Hold()->SetHeld(true);
    EXPECT_TRUE(IsMagnifierTargetHeld());
}

TEST_F(MagnifierWorld, ViewIsSizedInCanvasUnits)
{
    // The picture now covers 2160 pixels of screen width, but sizeDelta is in canvas units, so
    // dividing by the scale of 2 gives the same 1080 as on the smaller screen.
    world.input().SetScreen(2160, 3840); // two pixels per canvas unit
    Build(false);
    Hold()->SetHeld(true);
    EXPECT_NEAR(state.magnifier.magnifierView->rect->sizeDelta.x, 1080, 1e-3f);
    EXPECT_NEAR(state.magnifier.magnifierView->rect->sizeDelta.y, 1080 * 1024.0f / 683, 1e-2f);
    EXPECT_NEAR(state.plinkingGrid.plinkingTargetGridOverlayWidth, 1080, 1e-3f) << "the grid lays out on the view";
}

// In calibration the overlay is up without a touch, and holding only swaps the picture and the
// camera. One of the two cameras is enabled at a time, matching the picture shown.
TEST_F(MagnifierWorld, CalibrationShowsTheSightPictureAndReturnsToItAfterHolding)
{
    Build(true);
    EXPECT_EQ(canvas->transform().Find("ResetViewButton"), nullptr) << "no recenter while calibrating";
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(SightCamera()->enabled());
    EXPECT_FALSE(TargetCamera()->enabled());
    EXPECT_EQ(ShownPicture(), SightCamera()->targetTexture.get());
    EXPECT_FALSE(HitVisibility::IsMagnified()) << "the sight picture shows no hole numbers";

    Hold()->SetHeld(true);
    EXPECT_EQ(ShownPicture(), TargetCamera()->targetTexture.get());
    EXPECT_TRUE(TargetCamera()->enabled());
    EXPECT_FALSE(SightCamera()->enabled());
    EXPECT_TRUE(IsMagnifierTargetHeld());

    Hold()->SetHeld(false);
    EXPECT_TRUE(Shown()) << "back to the sight picture, not to nothing";
    EXPECT_EQ(ShownPicture(), SightCamera()->targetTexture.get());
    EXPECT_TRUE(SightCamera()->enabled());
    EXPECT_FALSE(IsMagnifierTargetHeld());

    // Unlike the hold button, the gun's rotation is noticed only when a frame runs, hence the Step
    // after each change.
    gestures->SetGunRotated(true, false);
    world.Step();
    EXPECT_FALSE(Shown()) << "the side-on gun has no sight picture";
    gestures->SetGunRotated(false, false);
    world.Step();
    EXPECT_TRUE(Shown());
}

TEST_F(MagnifierWorld, TimedPlinkingHasNoTargetButtonAndNoView)
{
    Build(false, true);
    EXPECT_EQ(canvas->transform().Find("TargetButton"), nullptr);
    EXPECT_NE(canvas->transform().Find("ResetViewButton"), nullptr);
    EXPECT_FALSE(Shown());
    // With no button to press, the view is told directly, which shows that the view itself refuses
    // a hold in plinking and does not merely lack the control for it.
    View()->SetTargetHeld(true);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(IsMagnifierTargetHeld());
    EXPECT_FALSE(TargetCamera()->enabled());
}

// Starts from the busiest state, a calibration round with the target held, so the result has to
// override both the sight picture and the hold. From ForceRoundCompleteTargetView until
// HideMagnifier the target picture stays, whatever the button or the gun does.
TEST_F(MagnifierWorld, RoundResultFramesTheTargetUntilTheRoundIsLeft)
{
    Build(true);
    Hold()->SetHeld(true);
    ForceRoundCompleteTargetView();
    SetMagnifierActive(true);
    SetMagnifierButtonsEnabled(false);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(IsMagnifierTargetHeld()) << "the held view is released";
    EXPECT_FALSE(SightCamera()->enabled());
    EXPECT_TRUE(TargetCamera()->enabled());
    EXPECT_EQ(ShownPicture(), TargetCamera()->targetTexture.get());
    EXPECT_TRUE(HitVisibility::IsMagnified());
    EXPECT_FALSE(Hold()->enabled());

    // SetHeld is called on a button that is already disabled, so the view also has to ignore a
    // press and a release that reach it. In this calibration round a release would otherwise bring
    // back the sight picture.
    Hold()->SetHeld(true);
    Hold()->SetHeld(false);
    gestures->SetGunRotated(true, false);
    world.Step();
    EXPECT_TRUE(TargetCamera()->enabled()) << "nothing changes the result's framing";
    EXPECT_TRUE(Shown());

    // Hiding ends the forced framing and enables the button again. The target camera is switched
    // off but not destroyed, so GetMagnifierTargetCamera still returns it. The gun is still
    // side-on at this point.
    HideMagnifier();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(TargetCamera()->enabled());
    EXPECT_TRUE(Hold()->enabled());
    EXPECT_EQ(GetMagnifierTargetCamera(), TargetCamera());
}

// Without a target camera and texture no view is created. The functions that drive the magnifier
// must then do nothing, and the getters return null, so callers can use them without first asking
// whether a magnifier exists.
TEST_F(MagnifierWorld, NothingIsBuiltWithoutTheTargetPicture)
{
    BuildMagnifierUi(canvas->gameObject(), nullptr, nullptr, nullptr, nullptr, gestures, false, false);
    EXPECT_EQ(canvas->transform().Find("MagnifierView"), nullptr);
    EXPECT_FALSE(state.magnifier.magnifierView);
    SetMagnifierActive(true);
    ForceRoundCompleteTargetView();
    HideMagnifier();
    EXPECT_EQ(GetMagnifierTargetCamera(), nullptr);
    EXPECT_EQ(GetMagnifierRect(), nullptr);
}

// Runs the whole session instead of the fixture, so the magnifier is built by the round start
// itself. The global state is reset at both ends because no SetUp or TearDown does it here, the
// last time while the world still exists.
TEST(SessionMagnifierTest, BullseyeResultSitsOverTheMagnifiedTarget)
{
    ResetState();
    vk::test::TestWorld world;
    world.input().SetScreen(1080, 1920);
    RuntimeBootstrap::Initialize();
    world.Step(5);
    StartRange(CurrentSessionContext());
    world.Step(2);
    vk::SceneObject* range = state.scene.activeRange.Get();
    ASSERT_NE(range, nullptr);
    ASSERT_NE(range->transform().Find("TargetCamera"), nullptr);
    EXPECT_EQ(range->transform().Find("SightCamera"), nullptr) << "only calibration rounds look along the sights";
    ASSERT_NE(GetMagnifierTargetCamera(), nullptr);
    EXPECT_NE(state.scene.activeHud->transform().Find("HudOverlayRoot/MagnifierView"), nullptr);
    EXPECT_FALSE(state.magnifier.magnifierOverlay->activeSelf());

    // The request is followed by one frame before the panel is checked.
    RequestRoundComplete();
    world.Step(1);
    ASSERT_TRUE(IsRoundCompletePanelVisible());
    // activeInHierarchy also covers the parents, so the overlay and backdrop must sit under a HUD
    // branch that stays active once the result is up.
    EXPECT_TRUE(state.magnifier.magnifierOverlay->activeInHierarchy());
    EXPECT_TRUE(state.magnifier.magnifierBackdrop->activeInHierarchy());
    EXPECT_TRUE(GetMagnifierTargetCamera()->enabled());
    const vk::RectTransform* panel = state.hud.roundCompletePanel->GetComponent<vk::RectTransform>();
    const vk::RectTransform* view = GetMagnifierRect();
    // The result panel takes the view's exact size and position, so the two cover the same area.
    EXPECT_EQ(panel->sizeDelta, view->sizeDelta);
    EXPECT_EQ(panel->anchoredPosition, view->anchoredPosition);
    EXPECT_FALSE(state.hud.roundCompleteScoreText->gameObject()->activeSelf()) << "the magnified target is the result";
    EXPECT_TRUE(state.hud.previewScoreText->gameObject()->activeInHierarchy()) << "with the score line over it";

    EndRange();
    world.Step(1);
    EXPECT_FALSE(IsMagnifierTargetHeld());
    EXPECT_EQ(GetMagnifierTargetCamera(), nullptr) << "gone with the range";
    ResetState();
}

// On a 16:9 phone the tutorial's panel stands where the score line goes above the magnified target: the
// line then moves below the picture, and back once the panel has gone.
TEST(SessionMagnifierTest, TheScoreLineStaysClearOfTheTutorialPanel)
{
    ResetState();
    vk::test::TestWorld world;
    world.input().SetScreen(720, 1280);
    RuntimeBootstrap::Initialize();
    world.Step(5);
    StartRange(CurrentSessionContext());
    world.Step(2);
    vk::Transform* panel = state.scene.activeHud->transform().Find("HudOverlayRoot/GameplayTutorialOverlay");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->gameObject().activeInHierarchy()) << "the tutorial's first step is showing";
    // The button is reached through the view here, since it lives inside the session's HUD and not
    // on a fixture canvas.
    state.magnifier.magnifierView->holdButton->SetHeld(true);
    world.Step(2);
    const vk::Text* score = state.hud.previewScoreText.Get();
    ASSERT_TRUE(score && score->gameObject()->activeInHierarchy());
    const vk::Rect panelRect = vk::test::WorldRect(*panel->gameObject().GetComponent<vk::RectTransform>());
    const vk::Rect view = vk::test::WorldRect(*GetMagnifierRect());
    // The line is measured by its ink rectangle, while the panel and the view are measured by
    // their world rectangles.
    const vk::Rect line = vk::test::InkRect(*score);
    EXPECT_FALSE(vk::test::Overlaps(line, panelRect)) << line << " under " << panelRect;
    // World y points up, so the line's top edge, y + height, must lie under the picture's bottom
    // edge, view.y.
    EXPECT_LT(line.y + line.height, view.y) << "below the picture";

    // The panel must not be touched after this. The view rectangle measured earlier is reused
    // below, which relies on the picture staying where it was while only the score line moves.
    world.scene().Destroy(&panel->gameObject());
    world.Step(2);
    EXPECT_GT(vk::test::InkRect(*score).y, view.y + view.height) << "back above the picture";
    ResetState();
}

} // namespace
} // namespace velkaro
