/*
 * Checks how a session comes up: its root object and components, the menu that follows, the menu's
 * hand-over to a round, and the end of the session together with its engine. Initialize builds or
 * adopts the root at once, but the menu waits for later frames, so the tests call Initialize, step
 * the world and only then look for it. RuntimeBootstrap::state is global and outlives a world, so
 * the tests that build one reset it first. The fire cooldown's fallbacks are checked without a
 * world, and the settling of the view on a small scene built by hand.
 */
#include "support/TestWorld.h"

#include "Camera/CameraRigBuilder.h"
#include "Content/GameConfig.h"
#include "Content/WeaponDefinition.h"
#include "Input/VolumeButtonInput.h"
#include "Session/AppBootstrap.h"
#include "Session/GameState.h"
#include "Session/InitialMenuPresenter.h"
#include "Session/RuntimeBootstrap.h"
#include "Weapons/SightCalibration.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponView.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

// Clears the session's state around each test but leaves Initialize to the test, because some need
// objects in the scene before it runs.
class RuntimeBootstrapTest : public ::testing::Test {
protected:
    RuntimeBootstrapTest() { RuntimeBootstrap::ResetState(); }
    ~RuntimeBootstrapTest() override { RuntimeBootstrap::ResetState(); }
    vk::test::TestWorld world;

    // Type names in the order the object holds its components, so that a comparison also catches a
    // changed order.
    static std::vector<std::string> ComponentNames(vk::SceneObject* o)
    {
        std::vector<std::string> names;
        for (const auto& c : o->components())
            names.push_back(c->TypeName());
        return names;
    }
};

// Compared as a whole with the root's components: one that is missing, added, doubled or moved
// fails the test.
const std::vector<std::string> ExpectedRootComponents = {
    "AppBootstrap",  "GameState",        "SensorInputService", "AimSolver",   "RangeGestureInput",
    "WeaponState",   "WeaponController", "BallisticsSystem",   "ScoreSystem", "WeaponAudio",
    "WeaponHaptics", "WeaponView",       "InitialMenuPresenter", "PointerAimCapture"};

TEST_F(RuntimeBootstrapTest, InitializeTwiceBuildsOneRootWithComponentsInOrder)
{
    RuntimeBootstrap::Initialize();
    // The second call must find the first one's work and add nothing: one root, one WeaponState,
    // no repeated component.
    RuntimeBootstrap::Initialize();
    world.Step(3);
    const auto roots = world.scene().RootObjects();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "RuntimeBootstrap");
    EXPECT_EQ(ComponentNames(roots[0]), ExpectedRootComponents);
    EXPECT_EQ(world.scene().FindObjectsOfType<WeaponState>(true).size(), 1u);
    vk::SceneObject* bridge = world.scene().Find("RuntimeBootstrap/VolumeInputBridge");
    ASSERT_NE(bridge, nullptr);
    EXPECT_FALSE(bridge->GetComponent<VolumeButtonInput>()->allowTouchFallback);
    EXPECT_TRUE(RuntimeBootstrap::state.initialized);
    EXPECT_FALSE(RuntimeBootstrap::state.round.gameStarted);
    EXPECT_EQ(RuntimeBootstrap::state.round.lastScore, -1);
    EXPECT_FALSE(world.engine().platform().autorotatePortrait);
    EXPECT_FALSE(world.engine().platform().backKeyQuitsApplication);
}

TEST_F(RuntimeBootstrapTest, ExistingBootstrapAndComponentsAreReused)
{
    // The bootstrap and the volume input sit on different objects, so the test covers both
    // adopting a root and fetching a component from elsewhere.
    vk::SceneObject* existing = world.scene().CreateObject("Existing");
    existing->AddComponent<AppBootstrap>();
    existing->AddComponent<WeaponState>();
    vk::SceneObject* elsewhere = world.scene().CreateObject("Elsewhere");
    elsewhere->transform().SetLocalPosition({1, 2, 3});
    elsewhere->AddComponent<VolumeButtonInput>();

    RuntimeBootstrap::Initialize();
    EXPECT_EQ(world.scene().FindObjectsOfType<WeaponState>(true).size(), 1u);
    EXPECT_EQ(world.scene().FindObjectsOfType<AppBootstrap>(true).size(), 1u);
    EXPECT_EQ(world.scene().Find("RuntimeBootstrap"), nullptr);
    EXPECT_NE(existing->GetComponent<GameState>(), nullptr) << "missing components go on the bootstrap's object";
    // The name counts: volume keys reach the component through a message posted to the object
    // called VolumeInputBridge.
    EXPECT_EQ(elsewhere->name(), "VolumeInputBridge");
    EXPECT_EQ(elsewhere->transform().parent(), &existing->transform());
    // Its local position stays {1, 2, 3} and is now read relative to the new parent.
    EXPECT_FLOAT_EQ(elsewhere->transform().localPosition().y, 2) << "the local placement is kept";
}

TEST_F(RuntimeBootstrapTest, MenuAppearsOnceDisplayIsStable)
{
    RuntimeBootstrap::Initialize();
    // Initialize only starts the wait; no menu may exist before a frame has run.
    EXPECT_FALSE(RuntimeBootstrap::state.scene.activeMenu);
    world.Step(1);
    EXPECT_FALSE(RuntimeBootstrap::state.scene.activeMenu) << "one reading is not yet two stable frames";
    world.Step(3);
    EXPECT_TRUE(RuntimeBootstrap::state.scene.activeMenu);
}

TEST_F(RuntimeBootstrapTest, UnstableDisplayStillGetsMenuAfterTwelveRounds)
{
    RuntimeBootstrap::Initialize();
    // Widths 1080 to 1090 give eleven readings with no two alike, so the display never holds still
    // for two frames.
    for (int frame = 0; frame < 11; ++frame) {
        world.input().SetScreen(1080 + frame, 2400); // keeps changing
        world.Step(1);
        ASSERT_FALSE(RuntimeBootstrap::state.scene.activeMenu) << "frame " << frame;
    }
    world.input().SetScreen(2400, 1080); // landscape never counts as stable
    // This twelfth reading is no steadier than the others, so the menu can only come from the
    // limit on the number of rounds.
    world.Step(1);
    EXPECT_TRUE(RuntimeBootstrap::state.scene.activeMenu);
}

TEST_F(RuntimeBootstrapTest, TwoQuickMenuRequestsBuildOneMenu)
{
    RuntimeBootstrap::Initialize();
    vk::SceneObject* root = world.scene().Find("RuntimeBootstrap");
    // Initialize has already begun a wait of its own, so these two join it before any frame has
    // run. Whichever finishes first builds the menu, and the others must notice it.
    RuntimeBootstrap::BuildInitialMenuWhenDisplayReady(root, nullptr, 5, 1);
    RuntimeBootstrap::BuildInitialMenuWhenDisplayReady(root, nullptr, 7, 2);
    world.Step(20);
    int menus = 0;
    // Each direct child named MainMenu adds 1 to the count and any other child adds 0.
    for (vk::Transform* child : root->transform().children())
        menus += child->gameObject().name() == "MainMenu";
    EXPECT_EQ(menus, 1);
}

// The session alone records which menu shows: the menu's own start switches it off, and by the time
// the round's start runs the session has let go of it, so nothing can tap or close a menu on its way
// out.
TEST_F(RuntimeBootstrapTest, AMenuThatStartsARoundIsLetGoFirst)
{
    RuntimeBootstrap::Initialize();
    world.Step(20);
    ASSERT_TRUE(RuntimeBootstrap::state.scene.activeMenu);
    // The first menu is closed so that the next one can carry the test's own start callback.
    RuntimeBootstrap::CloseMenu();
    EXPECT_FALSE(RuntimeBootstrap::state.scene.activeMenu);

    int starts = 0;
    bool heldAtStart = true;
    RuntimeBootstrap::ShowMenu(world.scene().Find("RuntimeBootstrap"), [&] {
        ++starts;
        // Read inside the callback: afterwards the reference is empty either way, and the order of
        // the two steps could no longer be told.
        heldAtStart = bool(RuntimeBootstrap::state.scene.activeMenu);
    }, -1, 0);
    // A plain pointer is kept because the session drops its reference on the tap, and the menu's
    // own active flag is still to be read.
    vk::SceneObject* menu = RuntimeBootstrap::state.scene.activeMenu.Get();
    ASSERT_TRUE(menu);
    vk::Transform* start = menu->transform().Find("MenuSafeArea/MainPanel/StartRoundButton");
    ASSERT_NE(start, nullptr);
    start->gameObject().GetComponent<vk::Button>()->onClick.Invoke();
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(heldAtStart);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_FALSE(RuntimeBootstrap::state.scene.activeMenu);
}

// A session's state and the model hooks it installs end with its engine, so the next engine (the next
// test in the same program) does not build its gun through the last one's loader and placement.
TEST(RuntimeBootstrapLifetimeTest, TheSessionEndsWithItsEngine)
{
    RuntimeBootstrap::ResetState();
    {
        vk::test::TestWorld world;
        RuntimeBootstrap::Initialize();
        world.Step(5);
        ASSERT_TRUE(RuntimeBootstrap::state.scene.activeMenu);
        // Gives the session a calibration to leave behind; without it the two calibration checks
        // after the block would prove nothing.
        world.scene().FindObjectOfType<WeaponView>(true)->LoadCalibrationFromPrefs({0, 1.5f, 20});
        ASSERT_TRUE(SightCalibration::Active());
    }
    // The block's end destroyed the world and nothing called ResetState, so the cleared state must
    // come from the engine's shutdown.
    EXPECT_FALSE(RuntimeBootstrap::state.initialized);
    EXPECT_FALSE(RuntimeBootstrap::state.catalog.activeConfig);
    EXPECT_FALSE(SightAdjustment::calibrationActive);
    EXPECT_FALSE(SightCalibration::Active());

    // This world never calls Initialize, so a hook active in BuildCameraRig could only be left
    // from the previous one.
    vk::test::TestWorld world;
    WeaponDefinition def;
    const CameraRigBuildResult rig = RuntimeBootstrap::BuildCameraRig(nullptr, nullptr, &def);
    ASSERT_NE(rig.gun, rig.gunMount);
    EXPECT_NE(rig.gun->transform().Find("Slide/SlideBody"), nullptr) << "the built-in stand-in, not a loaded model";
    EXPECT_FLOAT_EQ(rig.gun->transform().localScale().x, def.gunLocalScale) << "the definition's own placement";
}

TEST(FireCooldownTest, DefinitionThenConfigThenDefault)
{
    WeaponDefinition def;
    GameConfig config;
    def.fireCooldownSeconds = 0.3f;
    config.fireCooldownSeconds = 0.4f;
    EXPECT_FLOAT_EQ(RuntimeBootstrap::GetWeaponFireCooldown(&def, &config), 0.3f);
    def.fireCooldownSeconds = 0;
    EXPECT_FLOAT_EQ(RuntimeBootstrap::GetWeaponFireCooldown(&def, &config), 0.4f);
    config.fireCooldownSeconds = 0;
    EXPECT_FLOAT_EQ(RuntimeBootstrap::GetWeaponFireCooldown(&def, &config), 0.25f);
    EXPECT_FLOAT_EQ(RuntimeBootstrap::GetWeaponFireCooldown(&def, nullptr), 0.25f);
    EXPECT_FLOAT_EQ(RuntimeBootstrap::GetWeaponFireCooldown(nullptr, nullptr), 0.25f);
}

} // namespace
} // namespace velkaro

#include "Input/AimSolver.h"
#include "Input/SensorInputService.h"
#include "Session/RangeStartup.h"
#include "engine/render/Camera.h"

namespace velkaro {
namespace {

TEST(RangeStartupTest, WidensThenSettlesTheViewAndRemovesItself)
{
    RuntimeBootstrap::ResetState();
    vk::test::TestWorld world;
    vk::SceneObject* root = world.scene().CreateObject("Range");
    auto* sensor = root->AddComponent<SensorInputService>();
    auto* aim = root->AddComponent<AimSolver>();
    aim->Configure(sensor, 6);
    vk::SceneObject* pivot = world.scene().CreateObject("CameraPivot", &root->transform());
    auto* camera = world.scene().CreateObject("Main Camera", &pivot->transform())->AddComponent<vk::Camera>();
    // Held through a Ref, which turns empty when the component is destroyed; that is how the test
    // sees that it removed itself.
    vk::Ref<RangeStartup> startup = world.scene().CreateObject("RangeStartup", &root->transform())->AddComponent<RangeStartup>();
    // Three of the collaborators are null, so the settling has to work with just the sensor, the
    // aim, the pivot and the camera.
    startup->Configure(sensor, aim, nullptr, &pivot->transform(), nullptr, camera, nullptr);
    world.Step(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 68);
    // Just over 0.1 s after the start the component must still be there. By about 0.3 s the view
    // has narrowed from 68 to 58 degrees and the component is gone.
    world.StepSeconds(0.1);
    EXPECT_TRUE(startup) << "still settling";
    world.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 58);
    EXPECT_FALSE(startup);
    const vk::Quat q = pivot->transform().rotation(), a = aim->AimRotation();
    // q and -q are the same rotation, so a dot product of -1 is as good a match as 1; hence the
    // absolute value.
    EXPECT_NEAR(std::fabs(glm::dot(q, a)), 1.0f, 1e-4) << "the pivot took the aim";
}

} // namespace
} // namespace velkaro
