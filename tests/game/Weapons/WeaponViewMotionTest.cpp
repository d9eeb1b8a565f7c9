// The gun view's working parts on the shipped pistols: the hammer's fall and re-cock, the slide's
// blowback, lock-back, rack and release, the dropped magazine, the staged next magazine, its seating,
// and which cartridges a magazine shows. Operations go through the real weapon controller, driven by
// scripted gesture triggers and the volume-key pulse.
#include "support/TestWorld.h"

#include "Camera/CameraRigBuilder.h"
#include "Content/GameConfig.h"
#include "Content/WeaponCatalog.h"
#include "Content/WeaponDefinition.h"
#include "Content/WeaponEffectsProfile.h"
#include "Input/RangeGestureInput.h"
#include "Input/VolumeButtonInput.h"
#include "Models/PrefabLibrary.h"
#include "Models/WeaponModelPlacement.h"
#include "Session/RuntimeBootstrapState.h"
#include "Weapons/HammerPoseOverride.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponModelSource.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

namespace velkaro {
namespace {

namespace RB = RuntimeBootstrap;
// Length of one simulated frame. Expected times are whole steps of it, 0.05 s being 10 steps, and
// the timing tolerances are written as multiples of it because a change can only be seen on a
// frame boundary.
constexpr float Dt = 0.005f;

// Gesture triggers set by the test for the next frame, with the pose chosen directly.
class ScriptedGestures : public RangeGestureInput {
public:
    // One-shot requests. Setting one has no effect until the next Update, which takes it and
    // clears it again.
    bool rack = false, release = false, insert = false;
    // Writes the recogniser's results directly, with no touches or tilt behind them. The pose
    // stays until the next call, so a shot after Rack() is still fired with the gun turned unless
    // the test turns it back.
    void Pose(bool rotated, GunSide side)
    {
        isGunRotated_ = rotated;
        rotationSide_ = side;
    }
    // Stands in for the recognition done by the base class. std::exchange hands each request over
    // and resets it in one go, so a trigger is true for a single update. Eject, recenter and
    // rotate are held false: magazines leave through RequestMagazineEject in these tests.
    void Update() override
    {
        rackTriggered_ = std::exchange(rack, false);
        slideReleaseTriggered_ = std::exchange(release, false);
        insertTriggered_ = std::exchange(insert, false);
        ejectTriggered_ = recenterTriggered_ = rotateTriggered_ = false;
    }
};

class WeaponViewMotionTest : public ::testing::Test {
protected:
    // Bootstrap state, model caches and prefabs outlive a test, so they are cleared before the
    // catalog is resolved from a default config. The fixed seed makes whatever the view and the
    // controller draw from `random` repeatable.
    WeaponViewMotionTest()
    {
        RB::ResetState();
        RB::ResetWeaponModelCaches();
        PrefabLibrary::ClearCache();
        PrefabLibrary::InstallForWeaponPresentation();
        GameConfig config;
        RB::ResolveWeaponCatalog(&config);
        random.Seed(3);
    }
    // Runs while the fixture's world and its objects still exist, since members are destroyed
    // after this body. It drops the loader and the placement as well, which a case may have
    // replaced.
    ~WeaponViewMotionTest() override
    {
        WeaponModelSource::SetLoader({});
        RB::SetGunModelPlacement({});
        RB::ResetState();
        RB::ResetWeaponModelCaches();
        PrefabLibrary::ClearCache();
    }

    static WeaponDefinition Definition(const char* id)
    {
        auto found = RB::FindWeaponDefinitionById(id);
        EXPECT_TRUE(found) << id;
        WeaponDefinition copy = found ? *found : WeaponDefinition{};
        // The catalog's profile is shared; a case changes its own copy.
        copy.effects = std::make_shared<WeaponEffectsProfile>(*copy.effects);
        return copy;
    }

    // The round start's wiring; `prepare` may change the model before the view binds to it.
    void Build(const WeaponDefinition& def, std::function<void(vk::SceneObject* gun)> prepare = {},
               std::function<void(WeaponView&)> tune = {})
    {
        // Copied into the fixture because its address goes to the state, the rig and the view,
        // while callers often pass a temporary that dies when Build returns.
        definition = def;
        // A table of cases builds one round after another: the previous one goes first.
        if (root)
            world.scene().DestroyImmediate(root);
        // The camera rig has its own root object, so destroying `root` does not remove it.
        if (rig.root)
            world.scene().DestroyImmediate(rig.root);
        // Clears the result so no pointer into the destroyed rig is left while the new one is
        // being built.
        rig = {};
        root = world.scene().CreateObject("Root");
        gestures = root->AddComponent<ScriptedGestures>();
        state = root->AddComponent<WeaponState>();
        volume = root->AddComponent<VolumeButtonInput>();
        controller = root->AddComponent<WeaponController>();
        view = root->AddComponent<WeaponView>();
        view->SetRandomSource(&random);
        controller->SetRandomSource(&random);
        world.input().SetScreen(1000, 1700);
        state->ConfigureWeapon(&definition);
        state->ResetWeapon();
        // The rig needs the controller, and the controller needs the rig's muzzle, so the
        // controller is created first, then the rig, and Configure joins them afterwards.
        rig = RB::BuildCameraRig(nullptr, controller, &definition);
        controller->Configure(volume, gestures, state, &rig.muzzle->transform(), 0.01f);
        volume->SetVolumeCaptureEnabled(true);
        if (prepare)
            prepare(rig.gun);
        // Applied before `tune`, so values set there override those from the definition, and
        // before Configure, which binds the view to the gun.
        view->ApplyWeaponDefinition(&definition);
        if (tune)
            tune(*view);
        view->SetRuntimeModelParts(nullptr, {}, {}, false);
        view->Configure(controller, state, &rig.gun->transform(), &rig.gunMount->transform(), gestures, nullptr);
        // Remembers the latest dropped magazine. The reference turns false once that object is
        // destroyed, which the drop test relies on; cases that expect a new drop set it to null
        // first.
        view->MagazineDropped.Add([this](vk::SceneObject* o) { dropped = o; });
        // Runs a first frame, so a test starts from a view that has already updated once.
        world.Step(1, Dt);
    }

    // Turns the gun, requests the rack and runs the frame that consumes it. On return the action
    // has been handled and one Dt of its motion has passed, which the timed checks must count.
    // Release() and Insert() work the same way.
    void Rack()
    {
        gestures->Pose(true, GunSide::Left);
        gestures->rack = true;
        world.Step(1, Dt);
    }
    // Sets the volume key's pulse directly and runs one frame. The pose is left as it was, and the
    // shot's own frame counts towards later timings.
    void Fire()
    {
        volume->volumePulse = true;
        world.Step(1, Dt);
    }
    void Release()
    {
        gestures->Pose(true, GunSide::Left);
        gestures->release = true;
        world.Step(1, Dt);
    }
    void Insert()
    {
        gestures->Pose(true, GunSide::Left);
        gestures->insert = true;
        world.Step(1, Dt);
    }
    // Steps until the condition holds; the game time it took (from now), or -1 after `limit` seconds.
    float TimeUntil(const std::function<bool()>& condition, float limit = 3)
    {
        // The condition is tested before stepping, so one that already holds gives 0 and leaves
        // the world alone. Otherwise the world really advances, and calls made one after another
        // measure successive stretches of time. The -1 on timeout falls outside the tolerance of
        // every EXPECT_NEAR fed from here.
        for (float t = 0; t <= limit; t += Dt) {
            if (condition())
                return t;
            world.Step(1, Dt);
        }
        return -1;
    }

    vk::Transform& Slide() { return view->rig.slideTransform->transform(); }
    // Degrees between the hammer's present local rotation and the given pose, whichever way it is
    // turned.
    float HammerAngleTo(const vk::Quat& pose) const
    {
        return vk::math::Angle(view->Hammer().Node()->transform().localRotation(), pose);
    }
    // After a drop this object stays the view's magazine but is inactive until the next one is
    // staged, so tests look at activeSelf and not just at the pointer.
    vk::SceneObject* Magazine() const { return view->Magazine().Inserted(); }
    // Names of the cartridge roots whose parts are drawn.
    std::set<std::string> ShownCartridges() const
    {
        std::set<std::string> shown;
        std::vector<vk::Renderer*> parts;
        Magazine()->GetComponentsInChildren<vk::Renderer>(parts, true);
        // The magazine's own renderer is skipped, since its name could pass for ammunition. The
        // parent's name is recorded, so a cartridge drawn as several parts counts once in the set.
        for (vk::Renderer* r : parts)
            if (r->enabled() && r->gameObject() != Magazine() && WeaponView::IsAmmoName(r->gameObject()->name()))
                shown.insert(r->gameObject()->transform().parent()->gameObject().name());
        return shown;
    }

    vk::test::TestWorld world;
    vk::Random random;
    WeaponDefinition definition;
    vk::Ref<vk::SceneObject> root;
    // Components of `root`, owned by the scene. Each Build() destroys the old ones and points
    // these at new ones, so a test must not keep a copy across two builds.
    ScriptedGestures* gestures = nullptr;
    WeaponState* state = nullptr;
    VolumeButtonInput* volume = nullptr;
    WeaponController* controller = nullptr;
    WeaponView* view = nullptr;
    CameraRigBuildResult rig;
    vk::Ref<vk::SceneObject> dropped;
};

// ---- hammer ----

TEST_F(WeaponViewMotionTest, M1911HammerRestsDownIsCockedSixtyDegreesBackAndFallsAndRecocksOnAShot)
{
    Build(Definition("m1911"));
    ASSERT_TRUE(view->Hammer().Node());
    EXPECT_EQ(view->Hammer().Node()->name(), "Hammer");
    // The rest pose is read from the model asset and not from the view, so the expected angles do
    // not depend on the code under test.
    auto model = PrefabLibrary::LoadModel("Prefabs/M1911 Handgun_Black_Shooting");
    const vk::Quat rest = model->node(model->FindNode("Hammer")).rotation;
    // Multiplying on the right turns the hammer about its own x axis, starting from the rest pose.
    const vk::Quat cocked = rest * vk::math::AngleAxis(-60, {1, 0, 0});
    EXPECT_LT(vk::math::Angle(view->Hammer().CockedRotation(), cocked), 0.01f);
    EXPECT_LT(vk::math::Angle(view->Hammer().DownRotation(), rest), 0.7f); // 60.6 down, 60 back
    EXPECT_LT(HammerAngleTo(view->Hammer().DownRotation()), 0.01f) << "a fresh round starts uncocked";

    Rack();
    EXPECT_LT(HammerAngleTo(cocked), 0.01f) << "a rack cocks at once";
    Fire();
    // Three stretches measured back to back: until the hammer is down, until it leaves that pose,
    // and until it is cocked again. Fire() has already used one frame of the first, hence the
    // added Dt: a measured 0.045 s means a fall of 0.05 s.
    const float down = TimeUntil([&] { return HammerAngleTo(view->Hammer().DownRotation()) < 0.01f; });
    const float stillDown = TimeUntil([&] { return HammerAngleTo(view->Hammer().DownRotation()) > 0.01f; });
    const float recocked = TimeUntil([&] { return HammerAngleTo(cocked) < 0.01f; });
    // Times from the shot's frame: falls over 0.05 s, waits 0.06 s, re-cocks over 0.08 s.
    EXPECT_NEAR(down + Dt, 0.05f, 2 * Dt);
    EXPECT_NEAR(stillDown, 0.06f, 2 * Dt);
    EXPECT_NEAR(down + stillDown + recocked + 2 * Dt, 0.19f, 3 * Dt);
    // Well past the 0.19 s cycle, to show that the hammer stays cocked and nothing moves it later.
    world.StepSeconds(0.5, Dt);
    EXPECT_LT(HammerAngleTo(cocked), 0.01f);
}

TEST_F(WeaponViewMotionTest, DryFireLeavesTheHammerDownUntilTheNextRack)
{
    Build(Definition("m1911"));
    // Taken out through the state, so the rack that follows finds no magazine to feed from.
    state->TryEjectMagazine();
    Rack(); // nothing to feed: empty chamber, hammer cocked
    Fire();
    // Half a second is longer than the 0.19 s in which a live shot would have re-cocked the
    // hammer, so one still down here is down for good.
    world.StepSeconds(0.5, Dt);
    EXPECT_FALSE(state->IsHammerCocked());
    EXPECT_LT(HammerAngleTo(view->Hammer().DownRotation()), 0.01f);
    Rack();
    EXPECT_LT(HammerAngleTo(view->Hammer().CockedRotation()), 0.01f);
}

TEST_F(WeaponViewMotionTest, StrikerFiredGlockHasNoHammerToMove)
{
    Build(Definition("glock19"));
    // Without a hammer node the rack and the shot must still run through, and neither may switch
    // the pose override on.
    EXPECT_FALSE(view->Hammer().Node());
    Rack();
    Fire();
    world.StepSeconds(0.3, Dt);
    EXPECT_FALSE(view->Hammer().IsOverrideActive());
}

TEST_F(WeaponViewMotionTest, HammerPoseOverrideTurnsTheHammerByItsDropOnEachApplication)
{
    // Built by hand, without Build(). The hammer has to exist before the component is added,
    // because the pose is applied as soon as the component is created.
    vk::SceneObject* gun = world.scene().CreateObject("Gun");
    vk::SceneObject* hammer = world.scene().CreateObject("M1911_Hammer_Mesh", &gun->transform());
    auto* pose = gun->AddComponent<HammerPoseOverride>(); // applied on creation and on enabling
    const vk::Quat drop = vk::math::Euler(pose->hammerDownEuler);
    // Two applications, on creation and on enabling, each multiply the drop in, so the hammer has
    // turned by it twice.
    EXPECT_LT(vk::math::Angle(hammer->transform().localRotation(), drop * drop), 0.01f);
    // Back to no rotation, so that switching the component off and on below shows exactly one
    // application.
    hammer->transform().SetLocalRotation(vk::math::Identity());
    pose->useAxisDrop = true;
    pose->hammerDropAxisLocal = {0, 0, 0}; // degenerate: about -x
    pose->SetEnabled(false);
    pose->SetEnabled(true);
    EXPECT_LT(vk::math::Angle(hammer->transform().localRotation(), vk::math::AngleAxis(60.622f, {-1, 0, 0})), 0.01f);
}

// ---- slide ----

TEST_F(WeaponViewMotionTest, ShotsBlowTheSlideBackAndTheLastOneLeavesItLockedBackUntilReleased)
{
    WeaponDefinition def = Definition("m1911");
    // Two rounds: the rack chambers one and leaves one. The first shot feeds that one, and the
    // second finds nothing to feed and locks the slide.
    def.magazineSize = 2;
    Build(def);
    const vk::Vec3 home = view->Slide().RestPosition();
    const vk::Vec3 back = home + view->GetSlideRackOffset();
    EXPECT_NEAR(glm::length(view->GetSlideRackOffset()), 0.04f, 1e-5f);
    EXPECT_LT(glm::dot(view->GetSlideRackOffset(), vk::math::Forward), -0.039f) << "the slide moves rearward";
    Rack();
    gestures->Pose(false, GunSide::Right);
    Fire();
    // With the shot's own frame this is 0.04 s into the blowback. The next 0.05 s bring it to 0.09
    // s, by when the slide must be home again.
    world.StepSeconds(0.035, Dt);
    EXPECT_GT(glm::distance(Slide().localPosition(), home), 0.03f) << "blowback peaks at half time";
    world.StepSeconds(0.05, Dt);
    EXPECT_LT(glm::distance(Slide().localPosition(), home), 1e-6f);

    world.StepSeconds(0.2, Dt);
    Fire(); // the last round: the slide stop holds the slide
    ASSERT_TRUE(state->IsSlideLocked());
    world.StepSeconds(0.3, Dt);
    EXPECT_LT(glm::distance(Slide().localPosition(), back), 1e-6f);
    // The recogniser has to know the slide is held fully back (1), since a finger on it starts
    // from there.
    EXPECT_FLOAT_EQ(gestures->SlidePull(), 1);
    EXPECT_TRUE(gestures->SlideLocked());

    // A locked slide closes on a release once there is a loaded magazine, so the empty one is
    // changed first. Insert() follows at once, without waiting for the next magazine to be staged.
    ASSERT_TRUE(controller->RequestMagazineEject());
    Insert();
    Release();
    ASSERT_TRUE(controller->LastSlideActionWasRelease());
    EXPECT_EQ(view->Hammer().Routine(), 0u) << "a release does not touch the hammer";
    // Thirteen steps and the one inside Release() make 14 x 0.005 = 0.07 s. Half of the 0.04 m
    // travel is left, 0.02 m, which puts the whole run at 0.14 s; the 0.075 s below carry it just
    // past that.
    world.Step(13, Dt); // 0.07 s since the release
    EXPECT_NEAR(glm::distance(Slide().localPosition(), home), 0.02f, 0.001f) << "smoothstep: halfway at half time";
    world.StepSeconds(0.075, Dt);
    EXPECT_LT(glm::distance(Slide().localPosition(), home), 1e-6f);
    EXPECT_FLOAT_EQ(gestures->SlidePull(), 0);
}

TEST_F(WeaponViewMotionTest, RackRunsTheSlideHomeOverRackDurationUnlessItIsAlreadyWithinTwoMillimetres)
{
    Build(Definition("m1911"));
    const vk::Vec3 home = view->Slide().RestPosition();
    const vk::Vec3 o = view->GetSlideRackOffset();
    // Placed by hand at the full 4 cm, as nothing in this test drags it. The rack's frame and 31
    // more make 0.16 s, where half the way is left, and 0.17 s more pass the end of a 0.32 s run.
    Slide().SetLocalPosition(home + o); // where the finger let it go
    Rack();
    world.Step(31, Dt); // 0.16 s since the rack
    EXPECT_NEAR(glm::distance(Slide().localPosition(), home), 0.02f, 0.001f);
    world.StepSeconds(0.17, Dt);
    EXPECT_LT(glm::distance(Slide().localPosition(), home), 1e-6f);

    Slide().SetLocalPosition(home + o * 0.04f); // 1.6 mm out
    Rack();
    // Zero means no slide motion is running: 0.04 x 0.04 m = 1.6 mm is too short to animate, so
    // the slide is put home within the rack's own frame.
    EXPECT_EQ(view->Slide().Routine(), 0u);
    EXPECT_LT(glm::distance(Slide().localPosition(), home), 1e-6f);
}

// ---- magazine drop, staging and seating ----

TEST_F(WeaponViewMotionTest, DroppedMagazineFallsGentlyAlongTheInsertAxisTheM1911OneWithoutTurning)
{
    struct Case {
        const char* weapon;
        bool frozen;
    };
    for (const Case& c : {Case{"m1911", true}, Case{"glock19", false}}) {
        SCOPED_TRACE(c.weapon);
        dropped = nullptr;
        Build(Definition(c.weapon));
        ASSERT_TRUE(Magazine());
        const vk::Vec3 axis = view->ResolveMagazineInsertAxisWorld(view->rig.locators.magazineInsertAxis.Get(), view->GetMagazineAnchor());
        EXPECT_LT(axis.y, -0.5f) << "out of the grip is downward";
        // Taken before the eject, as the falling magazine is compared with how the seated one was
        // turned.
        const vk::Quat seatedRotation = Magazine()->transform().rotation();
        ASSERT_TRUE(controller->RequestMagazineEject());
        ASSERT_TRUE(dropped);
        // What falls is a separate object. The gun's own magazine is merely hidden and is shown
        // again when the next one is staged.
        EXPECT_FALSE(Magazine()->activeSelf());
        auto* body = dropped->GetComponent<vk::Rigidbody>();
        ASSERT_TRUE(body);
        EXPECT_EQ(body->freezeRotation(), c.frozen);
        // It leaves at 0.2 m/s along the insert axis, which points out of the grip. This is read
        // before any step, so gravity has added nothing yet.
        EXPECT_NEAR(glm::distance(body->velocity(), axis * 0.2f), 0, 1e-4f);
        EXPECT_LT(vk::math::Angle(dropped->transform().rotation(), seatedRotation), 0.01f);
        world.StepSeconds(0.4, Dt);
        if (c.frozen) {
            EXPECT_LT(vk::math::Angle(dropped->transform().rotation(), seatedRotation), 0.01f);
        }
        // 6.4 s after the drop in all, so the lifetime must be shorter than that.
        world.StepSeconds(6, Dt);
        EXPECT_FALSE(dropped) << "destroyed after its lifetime";
    }
}

// Shot dry, the magazine falls empty, though the next one (full) is already in the gun's model; dropped
// with rounds left, it shows them.
TEST_F(WeaponViewMotionTest, TheDroppedMagazineShowsTheRoundsItHeld)
{
    // Counts drawn parts and not cartridges, as one cartridge may have several. The checks below
    // therefore tell none from some and expect no exact number.
    auto cartridgesShown = [](vk::SceneObject* magazine) {
        int shown = 0;
        std::vector<vk::Renderer*> renderers;
        magazine->GetComponentsInChildren<vk::Renderer>(renderers, true);
        for (vk::Renderer* r : renderers)
            shown += r->enabled() && WeaponView::IsAmmoName(r->gameObject()->name());
        return shown;
    };
    for (const char* weapon : {"m1911", "glock19"}) {
        SCOPED_TRACE(weapon);
        WeaponDefinition def = Definition(weapon);
        // After the rack one round is chambered and one is left in the magazine, so two shots use
        // up both.
        def.magazineSize = 2;
        Build(def);
        Rack();
        gestures->Pose(false, GunSide::Right);
        for (int shot = 0; shot < 2; ++shot) {
            Fire();
            world.StepSeconds(0.3, Dt);
        }
        ASSERT_EQ(state->MagazineRounds(), 0);
        dropped = nullptr;
        ASSERT_TRUE(controller->RequestMagazineEject());
        ASSERT_TRUE(dropped);
        EXPECT_EQ(cartridgesShown(dropped.Get()), 0) << "shot empty";

        Insert();
        world.Step(1, Dt);
        ASSERT_GT(state->MagazineRounds(), 0);
        // Cleared so that the first drop cannot satisfy the next assertion.
        dropped = nullptr;
        ASSERT_TRUE(controller->RequestMagazineEject());
        ASSERT_TRUE(dropped);
        EXPECT_GT(cartridgesShown(dropped.Get()), 0) << "dropped loaded";
    }
}

TEST_F(WeaponViewMotionTest, NextMagazineIsStagedOneSecondAfterTheDropAndSlidesInOver022Seconds)
{
    struct Case {
        const char* weapon;
        // How far out the magazine waits for the player's push, as a fraction of the pull: 0 is
        // seated, 1 is fully out.
        float stagedPull;
    };
    for (const Case& c : {Case{"m1911", 0.5f}, Case{"glock19", 0.26f}}) {
        SCOPED_TRACE(c.weapon);
        Build(Definition(c.weapon));
        ASSERT_TRUE(controller->RequestMagazineEject());
        // Counted from the eject, which runs no frame of its own, so no Dt is added here. The
        // slide-in measured next starts where this ends.
        const float shown = TimeUntil([&] { return Magazine()->activeSelf(); });
        EXPECT_NEAR(shown, 1, 2 * Dt);
        EXPECT_NEAR(view->GetMagazinePull(), 1, 0.05f) << "it comes in from fully out";
        const float staged = TimeUntil([&] { return view->Magazine().PendingSeat(); });
        EXPECT_NEAR(staged, 0.22f, 2 * Dt);
        EXPECT_NEAR(view->GetMagazinePull(), c.stagedPull, 1e-3f);
        EXPECT_NEAR(gestures->MagazinePull(), c.stagedPull, 1e-3f) << "the recogniser continues from it";

        // Pushed home: from where it is, over 0.18 s.
        Insert();
        // Cleared within the insert's own frame, so the same staged magazine cannot be seated
        // twice while it is still moving.
        EXPECT_FALSE(view->Magazine().PendingSeat());
        const float seated = TimeUntil([&] { return view->Magazine().SeatRoutine() == 0; });
        EXPECT_NEAR(seated + Dt, 0.18f, 2 * Dt);
        EXPECT_LT(glm::distance(Magazine()->transform().localPosition(), view->Magazine().SeatPosition()), 1e-6f);
    }
}

TEST_F(WeaponViewMotionTest, WithNoSpareLeftNoMagazineIsStaged)
{
    WeaponDefinition def = Definition("m1911");
    // The seated magazine is the only one. The round is configured and the weapon reset after
    // Build(), and the assertion below confirms that no spare came out of it.
    def.totalMagazines = 1;
    Build(def);
    state->ConfigureRound(10, false);
    state->ResetWeapon();
    ASSERT_EQ(state->SpareMagazines(), 0);
    ASSERT_TRUE(controller->RequestMagazineEject());
    // Twice the one-second delay after which a spare would have appeared.
    world.StepSeconds(2, Dt);
    EXPECT_FALSE(Magazine()->activeSelf());
}

TEST_F(WeaponViewMotionTest, AMagazineAlreadyPastItsSeatIsPutThereAtOnce)
{
    Build(Definition("m1911"));
    ASSERT_TRUE(controller->RequestMagazineEject());
    // Past the 1 s delay and the 0.22 s slide-in, so the magazine is at its staged position and no
    // motion overwrites the one set below.
    world.StepSeconds(1.3, Dt);
    // Points out of the grip in the space of the magazine's parent, so subtracting it pushes the
    // magazine deeper than its seat.
    const vk::Vec3 a = view->GetMagazineInsertAxisLocal(&Magazine()->transform().parent()->gameObject());
    Magazine()->transform().SetLocalPosition(view->Magazine().SeatPosition() - a * 0.01f); // 1 cm too deep
    Insert();
    // Checked straight after the insert's one frame: the usual 0.18 s motion would still be under
    // way, and would here pull the magazine outward.
    EXPECT_LT(glm::distance(Magazine()->transform().localPosition(), view->Magazine().SeatPosition()), 1e-6f);
}

TEST_F(WeaponViewMotionTest, TemplateMagazineSitsAtTheSocketInTheGunsLayerWithATouchCollider)
{
    Build(Definition("m1911"));
    ASSERT_TRUE(Magazine());
    EXPECT_EQ(Magazine()->name(), "M1911 Magazine_Black_Full");
    EXPECT_EQ(Magazine()->transform().parent(), &view->rig.locators.magazineLocation->transform());
    EXPECT_EQ(Magazine()->layer(), rig.gun->layer());
    // The recogniser is given the same object the view shows, so touches are tested against the
    // magazine the player sees.
    EXPECT_EQ(gestures->magazineRoot.Get(), Magazine());
    EXPECT_LT(glm::length(view->Magazine().SeatPosition()), 1e-6f) << "its base plate already sits at the socket";
    EXPECT_TRUE(view->rig.locators.magazineInsertAxis) << "the socket's axis locator is not taken for a magazine";
}

// ---- cartridges ----

TEST_F(WeaponViewMotionTest, TemplateMagazineShowsAllRoundsOrTheTopOnesWhileLoadedAndNoneWhenEmpty)
{
    const std::set<std::string> all = {"Cartridge_01", "Cartridge_02", "Cartridge_03", "Cartridge_04",
                                       "Cartridge_05", "Cartridge_06", "Cartridge_07"};
    // .45 rounds stack 12.2 mm apart: the top two lie within the 15 mm band of the top round.
    const std::set<std::string> top = {"Cartridge_01", "Cartridge_02"};
    struct Case {
        int rounds;
        bool showAll;
        std::set<std::string> shown;
    };
    // With "show all" a single round left still shows all seven cartridges; without it, one round
    // shows the same top two as six do. An empty magazine shows none either way.
    const Case cases[] = {{7, true, all}, {3, true, all}, {1, true, all}, {0, true, {}},
                          {6, false, top}, {1, false, top}, {0, false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rounds << " rounds, show all " << c.showAll);
        WeaponDefinition def = Definition("m1911");
        // One more than wanted, because the rack moves a round into the chamber: 6 rounds in the
        // magazine need a size of 7.
        def.magazineSize = c.rounds + 1;
        // Off, so that the look follows the number of rounds and not the forced full one.
        // Definition() made its own copy of the profile, so the other tests keep the catalog's
        // value.
        def.effects->forceFullMagazineVisual = false;
        def.effects->showAllRoundsInFullMagazine = c.showAll;
        Build(def);
        Rack(); // one round into the chamber
        world.Step(1, Dt);
        ASSERT_EQ(state->MagazineRounds(), c.rounds);
        EXPECT_EQ(view->Magazine().InsertedFull(), c.rounds > 0);
        EXPECT_EQ(ShownCartridges(), c.shown);
    }
}

TEST_F(WeaponViewMotionTest, ForcedFullLookNeverPutsCartridgesIntoATrainingMagazine)
{
    // The shipped profile forces the full look; in dry fire the magazines hold nothing and must say so,
    // both the seated one and the next one staged half out of the grip.
    const std::set<std::string> all = {"Cartridge_01", "Cartridge_02", "Cartridge_03", "Cartridge_04",
                                       "Cartridge_05", "Cartridge_06", "Cartridge_07"};
    for (const bool training : {false, true}) {
        SCOPED_TRACE(testing::Message() << "training magazine " << training);
        WeaponDefinition def = Definition("m1911");
        ASSERT_TRUE(def.effects->forceFullMagazineVisual);
        Build(def);
        // Set after Build(), so the weapon is reset for its magazines to take it up, and a frame
        // is run for the view to follow.
        state->trainingMagazine = training;
        state->ResetWeapon();
        world.Step(1, Dt);
        const std::set<std::string> expected = training ? std::set<std::string>{} : all;
        EXPECT_EQ(ShownCartridges(), expected) << "seated";
        ASSERT_TRUE(controller->RequestMagazineEject());
        // Being above zero also rules out the -1 of a timeout, and proves the magazine was not
        // already waiting when it was dropped.
        ASSERT_GT(TimeUntil([&] { return view->Magazine().PendingSeat(); }), 0.0f);
        EXPECT_EQ(view->Magazine().InsertedFull(), !training);
        EXPECT_EQ(ShownCartridges(), expected) << "staged";
    }
}

TEST_F(WeaponViewMotionTest, IntegratedGlockMagazineShowsOneRoundPerRoundLeftUpToThree)
{
    // A Glock model whose magazine is one of its own parts, with its three visible rounds.
    const auto addMagazine = [](vk::SceneObject* gun) {
        // Runs as Build()'s `prepare` step, since the view looks for the magazine and its rounds
        // when it binds to the gun.
        vk::Scene& scene = gun->scene();
        vk::SceneObject* socket = WeaponView::FindLocator(gun, "magazinesocket");
        vk::SceneObject* magazine = vk::Primitives::Create(scene, vk::PrimitiveType::Box, "G19_Magazine", &socket->transform());
        magazine->transform().SetLocalScale({0.02f, 0.1f, 0.03f});
        magazine->transform().SetLocalPosition({0, 0.05f, 0});
        for (const char* name : {"9mm_Cartridge_1", "9mm_Cartridge_2", "9mm_Cartridge_3"}) {
            vk::SceneObject* round = vk::Primitives::Create(scene, vk::PrimitiveType::Box, name, &magazine->transform());
            round->transform().SetLocalScale(vk::Vec3(0.2f));
        }
    };
    const auto shownRounds = [&] {
        std::string shown;
        // One digit per round, from one to three, so "110" means the third is hidden. A round the
        // view did not find reads as 0, like a hidden one.
        for (const auto& round : {view->Magazine().cartridges.GlockRoundOne(), view->Magazine().cartridges.GlockRoundTwo(), view->Magazine().cartridges.GlockRoundThree()})
            shown += round && round->GetComponent<vk::Renderer>()->enabled() ? "1" : "0";
        return shown;
    };
    struct Case {
        int rounds;
        bool seated;
        bool spares;
        const char* shown;
    };
    // With the magazine out, the rounds shown belong to the next one: 111 though the dropped one
    // held 5, and 000 when there is no spare to come.
    const Case cases[] = {{14, true, true, "111"}, {2, true, true, "110"}, {1, true, true, "100"},
                          {0, true, true, "000"},  {5, false, true, "111"}, {5, false, false, "000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rounds << " rounds, seated " << c.seated << ", spares " << c.spares);
        WeaponDefinition def = Definition("glock19");
        def.magazineSize = c.rounds + 1;
        def.totalMagazines = c.spares ? 3 : 1;
        def.effects->forceFullMagazineVisual = false;
        def.effects->magazinePrefabResourcePath = def.effects->magazineFullPrefabResourcePath = "";
        Build(def, addMagazine);
        state->ConfigureRound(100, false);
        state->ResetWeapon();
        ASSERT_TRUE(view->IsIntegratedMagazineVisual());
        ASSERT_TRUE(Magazine());
        EXPECT_EQ(Magazine()->name(), "G19_Magazine");
        Rack();
        // Dropped after the rack, so the magazine leaves with c.rounds in it and the display has
        // to switch to the next one.
        if (!c.seated) {
            ASSERT_TRUE(controller->RequestMagazineEject());
        }
        world.Step(1, Dt);
        EXPECT_EQ(shownRounds(), std::string(c.shown));
    }
}

} // namespace
} // namespace velkaro
