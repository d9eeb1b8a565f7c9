/*
 * Drives the weapon view through a small real scene and checks the poses, recoil, sights, ejected
 * objects and muzzle flash that come out of it. The fixture builds a root with the controller,
 * state, gestures and view, adds a camera rig holding a gun, and records what the view spawns.
 * Tests then raise the controller's events directly or pose the gestures and the gyro, step the
 * world by fixed amounts, and read transforms and view state back. Build has to run before the
 * fixture's pointers are used, and time moves only through the world's steps. The helper tests at
 * the end call the view's static functions without that fixture.
 */
#include "support/TestWorld.h"

#include "Camera/CameraRigBuilder.h"
#include "Content/WeaponDefinition.h"
#include "Input/RangeGestureInput.h"
#include "Input/SensorInputService.h"
#include "Models/PrefabLibrary.h"
#include "Models/WeaponModelPlacement.h"
#include "Session/RuntimeBootstrap.h"
#include "Weapons/StandInModels.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponModelSource.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace velkaro {
namespace {

// The step counts in the kick tests are worked out for 5 ms, for example 7 steps for 35 ms.
// Changing this value moves the moments they sample.
constexpr float Dt = 0.005f;

// Lets a test put the gun side-on or back to aiming in one call, with no swipe to simulate. It
// writes the base class's own state, so the view reads it like the result of a real gesture.
class PosedGestures : public RangeGestureInput {
public:
    void Rotate(bool rotated, GunSide side)
    {
        isGunRotated_ = rotated;
        rotationSide_ = side;
    }
};

// Compares each axis on its own, so a failure names the axis that is off. A failure is reported at
// the line in this helper, so loops add SCOPED_TRACE to tell their cases apart.
void ExpectVec(vk::Vec3 actual, vk::Vec3 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The session's pieces for one round: the start-up components on a root, the camera rig with the
// built-in stand-in pistol (the parts and locators carry the names the view searches for).
class WeaponViewTest : public ::testing::Test {
protected:
    // A fixed seed gives the random parts of the view, such as jitter, the same values on each
    // run.
    WeaponViewTest() { random.Seed(7); }

    // Wires one complete round. Each call creates a new root and a new rig in the same scene and
    // removes nothing, so a test that builds more than once first destroys the old "Root" and
    // "CameraRig"; otherwise lookups by name could find the earlier ones.
    void Build(const WeaponDefinition& def)
    {
        // State, rig and view are given the address of this member. Callers often pass a temporary
        // such as {}, which would be gone by the time the view reads it.
        definition = def;
        vk::SceneObject* root = world.scene().CreateObject("Root");
        gestures = root->AddComponent<PosedGestures>();
        state = root->AddComponent<WeaponState>();
        controller = root->AddComponent<WeaponController>();
        view = root->AddComponent<WeaponView>();
        // Set before the definition is applied and before the first shot, so no random value is
        // drawn from another source.
        view->SetRandomSource(&random);
        world.input().SetScreen(1000, 1700); // pose scale 1
        state->ConfigureWeapon(&definition);
        state->ResetWeapon();
        // The rig has to exist before Configure below, which takes the transforms of its gun and
        // gun mount.
        rig = RuntimeBootstrap::BuildCameraRig(nullptr, controller, &definition);
        view->ApplyWeaponDefinition(&definition);
        view->SetRuntimeModelParts(nullptr, {}, {}, false);
        view->Configure(controller, state, &rig.gun->transform(), &rig.gunMount->transform(), gestures, nullptr);
        // Both handlers store references in the order of spawning, so ejected[0] belongs to the
        // first shot. They are attached before the first step, so nothing spawned from then on is
        // missed.
        view->ObjectEjected.Add([this](vk::SceneObject* o, bool casing) { ejected.push_back({o, casing}); });
        view->MuzzleFlashSpawned.Add([this](vk::SceneObject* o) { flashes.push_back(o); });
        // One frame runs before a test reads anything, so rest poses and sight alignment are taken
        // from a view that has already updated once.
        world.Step(1, Dt);
    }

    vk::Transform& Gun() { return rig.gun->transform(); }
    vk::Transform& Mount() { return rig.gunMount->transform(); }
    // Raises the event the view listens to without pulling the trigger, so the weapon state does
    // not change. A test can fire any number of shots with nothing chambered; one that needs a
    // completed round must drive the state itself.
    void Shot() { controller->ShotFired.Invoke(vk::Vec3(0), vk::Vec3(0, 0, 1)); }

    struct Ejected {
        // A checked reference and not a raw pointer: it turns false once the scene destroys the
        // object, which is how the expiry tests see a casing or flash go.
        vk::Ref<vk::SceneObject> object;
        bool casing;
    };
    vk::test::TestWorld world;
    vk::Random random;
    WeaponDefinition definition;
    // The scene objects own these components. After a test destroys the root the pointers are
    // stale until Build assigns them again.
    PosedGestures* gestures = nullptr;
    WeaponState* state = nullptr;
    WeaponController* controller = nullptr;
    WeaponView* view = nullptr;
    CameraRigBuildResult rig;
    std::vector<Ejected> ejected;
    std::vector<vk::Ref<vk::SceneObject>> flashes;
};

// The spaces around the id are deliberate: the calibration scope id is expected back as "Glock19",
// without them.
WeaponDefinition Glock()
{
    WeaponDefinition d;
    d.weaponId = " Glock19 ";
    d.gunPrefabResourcePath = "Prefabs/Glock19 Handgun_Black_Shooting";
    return d;
}

TEST_F(WeaponViewTest, BindsToTheModelsLocatorsAndCreatesTheHotspotAnchorsUnderTheTriggerWithoutControlParts)
{
    // A default definition gives the built-in pistol, which has no separate control parts. The
    // release anchors therefore have to be made by the view.
    Build({});
    ASSERT_TRUE(view->rig.locators.barrelLocation);
    EXPECT_EQ(view->rig.locators.barrelLocation->name(), "Barrel_Locator");
    ASSERT_TRUE(view->rig.locators.ejectionLocation);
    EXPECT_EQ(view->rig.locators.ejectionLocation->name(), "Ejection_Port");
    ASSERT_TRUE(view->rig.slideTransform);
    EXPECT_EQ(view->rig.slideTransform->name(), "Slide");
    ASSERT_TRUE(view->rig.locators.magazineInsertAxis);
    // The magazine's location is the node that holds the insert axis, so moving the magazine
    // carries its axis along.
    EXPECT_EQ(view->rig.locators.magazineLocation.Get(), &view->rig.locators.magazineInsertAxis->transform().parent()->gameObject());
    ASSERT_TRUE(view->SlideReleaseAnchor());
    // Without a modelled lever the anchor hangs on the trigger at a fixed offset of 19 mm, 12 mm
    // and 10 mm in the trigger's own axes, so it follows the gun through each pose.
    EXPECT_EQ(view->SlideReleaseAnchor()->transform().parent(), &view->rig.locators.triggerTransform->transform());
    ExpectVec(view->SlideReleaseAnchor()->transform().localPosition(), {0.019f, 0.012f, 0.01f}, 1e-6f);
    EXPECT_EQ(view->MagazineReleaseAnchor()->name(), "MagazineReleaseAnchor");
    EXPECT_EQ(view->Hammer().Node()->name(), "Hammer");
}

// Side-on, a touch on the modelled button or anywhere along the modelled lever is on its hotspot.
class WeaponViewHotspotTest : public WeaponViewTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The game's own pistol models and their placement, as at start-up.
    WeaponViewHotspotTest() { PrefabLibrary::InstallForWeaponPresentation(); }
    // The loader, the placement and the caches are static and outlive the fixture. Left in place,
    // they would give later tests the game's pistols where they expect the built-in one.
    ~WeaponViewHotspotTest() override
    {
        WeaponModelSource::SetLoader({});
        RuntimeBootstrap::SetGunModelPlacement({});
        RuntimeBootstrap::ResetWeaponModelCaches();
        PrefabLibrary::ClearCache();
    }
};

// Projects points of the real meshes to the screen and asks the gestures whether a touch there
// hits. This ties the hotspots to the models: moving a part or its anchor alone makes it fail.
TEST_P(WeaponViewHotspotTest, TouchesOnTheModelledControlsAreOnTheirHotspots)
{
    WeaponDefinition weapon;
    weapon.weaponId = GetParam();
    weapon.gunPrefabResourcePath = weapon.weaponId == "glock19" ? "Prefabs/Glock19 Handgun_Black_Shooting"
                                                                : "Prefabs/M1911 Handgun_Black_Shooting";
    Build(weapon);
    gestures->Configure(nullptr, nullptr, &Gun(), nullptr); // the side shown follows the gun's pose
    gestures->Rotate(true, GunSide::Right);
    // Three seconds let the turn settle, so the projected points come from the final side-on pose
    // and not from one on the way.
    world.StepSeconds(3, Dt);
    // Turning the gun to the right shows its left side, which is the side the points below are
    // taken from.
    ASSERT_TRUE(gestures->LeftSideVisible());
    const vk::Camera* camera = vk::Camera::main(world.scene());
    ASSERT_TRUE(camera);
    // Points on a part's left face, at fractions of its length from the rear (-z) to the front.
    auto onPart = [&](const char* name, float along) {
        vk::Transform* part = Gun().Find(name);
        const auto* filter = part ? part->gameObject().GetComponent<vk::MeshFilter>() : nullptr;
        EXPECT_TRUE(filter && filter->sharedMesh()) << name;
        // A lambda that returns a value cannot use ASSERT, so a missing part is recorded above and
        // a point far off the screen is returned. The touch checks then fail too, without a null
        // mesh being read.
        if (!filter || !filter->sharedMesh())
            return vk::Vec2(-1e6f);
        const vk::Bounds b = filter->sharedMesh()->bounds();
        // The smallest x is the left face. With a part running from z = -0.02 to 0.02, along = 0.1
        // gives -0.016, just inside the rear end.
        const vk::Vec3 local{b.min().x, b.center.y, b.min().z + (b.max().z - b.min().z) * along};
        const vk::Vec3 screen = camera->WorldToScreenPoint(part->TransformPoint(local));
        return vk::Vec2(screen.x, screen.y);
    };
    // The round hotspot is centred on the button, not merely reaching it.
    const vk::Vec2 button = onPart("MagazineRelease", 0.5f);
    EXPECT_TRUE(gestures->IsTouchOnMagazineRelease(button));
    ASSERT_TRUE(view->MagazineReleaseAnchor());
    const vk::Vec3 centre = camera->WorldToScreenPoint(view->MagazineReleaseAnchor()->transform().position());
    // Distances here are in pixels on the 1000 x 1700 screen set by Build, so the limit of 8
    // depends on that size.
    EXPECT_LT(glm::length(vk::Vec2(centre.x, centre.y) - button), 8.0f);
    // Samples near both ends and the middle, because a single round spot at the centre of a long
    // lever could pass at 0.5 and miss the ends.
    for (float along : {0.1f, 0.5f, 0.9f})
        EXPECT_TRUE(gestures->IsTouchOnSlideRelease(onPart("SlideStop", along))) << along;
}

INSTANTIATE_TEST_SUITE_P(Pistols, WeaponViewHotspotTest, ::testing::Values("m1911", "glock19"));

TEST_F(WeaponViewTest, AlignsTheRearSightOnTheLineOfSightWithTheBoreParallel)
{
    Build({});
    ASSERT_TRUE(view->Sights().IsAligned());
    const vk::Transform& eye = rig.cameraPivot->transform();
    const vk::Vec3 sight = view->GetRearSightPoint();
    // The rear sight belongs 0.6 m straight ahead of the eye. Position alone would allow a tilted
    // gun, so the next check also holds the barrel's direction to within 0.01 degrees.
    ExpectVec(sight, eye.position() + eye.forward() * 0.6f, 1e-4f);
    EXPECT_LT(vk::math::Angle(view->rig.locators.barrelLocation->transform().forward(), eye.forward()), 0.01f);
    // The rear sight is the model's notch locator, and the front sight is focused at its post.
    ExpectVec(sight, view->rig.gunRoot->transform().Find("Slide/RearSightNotch_Locator")->position(), 1e-6f);
    const vk::Vec3 post = view->rig.gunRoot->transform().Find("Slide/FrontSightPost_Locator")->position();
    EXPECT_NEAR(view->GetSightFocusDistances().y, glm::distance(eye.position(), post), 1e-3f);

    // A model without one: 3 cm above and 12 cm behind the barrel node.
    world.scene().DestroyImmediate(&view->rig.gunRoot->transform().Find("Slide/RearSightNotch_Locator")->gameObject());
    // Removing the locator does not move the gun by itself; the realignment looks for the sight
    // again and takes the fallback offset.
    view->RealignIronSights();
    const vk::Transform& barrel = view->rig.locators.barrelLocation->transform();
    const vk::Vec3 offsetSight = view->GetRearSightPoint();
    ExpectVec(offsetSight, eye.position() + eye.forward() * 0.6f, 1e-4f);
    // Measured along the barrel's own axes, because the realignment has moved the gun and world
    // axes would no longer show the 3 cm and 12 cm.
    EXPECT_NEAR(glm::dot(offsetSight - barrel.position(), barrel.up()), 0.03f, 1e-4f);
    EXPECT_NEAR(glm::dot(offsetSight - barrel.position(), barrel.forward()), -0.12f, 1e-4f);
}

TEST_F(WeaponViewTest, PhysicalTipRecoilFollowsTheShotsMomentumAboutTheWrist)
{
    Build({});
    // The yaw jitter is random and would blur the expected yaw speed. It is switched off after
    // Build, since Build creates the view that owns these settings.
    view->settings.shotRecoil.recoilRightHandYawJitter = 0;
    Shot();
    // J = 260 m/s x (230 + 1.5 x 6.5) gr x 6.479891e-5 kg/gr = 4.0392 N s; L = J x 0.032 m.
    // pitch = -(J / 1.1 x 0.9 + L / 0.095 x 57.29578) x 2.8; yaw = L / 0.62 x 57.29578 x 2.8 x 0.11.
    EXPECT_NEAR(view->Pose().Swing().Velocity().x, -227.530f, 0.02f);
    // L is 4.0392 x 0.032 = 0.12926, so yaw is 0.12926 / 0.62 x 57.29578 = 11.945, times 2.8 x
    // 0.11 = 3.679. The same steps give 81.261 x 2.8 = 227.53 for pitch, where the minus sign
    // means muzzle up.
    EXPECT_NEAR(view->Pose().Swing().Velocity().y, 3.6790f, 0.001f);
    EXPECT_LE(glm::length(view->Pose().Swing().Residual()), view->settings.shotRecoil.recoilResidualDegrees + 1e-6f);
}

TEST_F(WeaponViewTest, RecoilProfileValuesAreTakenWithTheirLowerLimits)
{
    WeaponDefinition def;
    // Pistol mass and pitch inertia are divisors in the recoil formula, so they are held above
    // zero, at 0.1 and 0.001. Bullet mass is only a factor and may fall to 0. The yaw bias is in
    // range and passes unchanged.
    def.recoil->pistolMassKg = 0;
    def.recoil->pitchInertiaKgM2 = -1;
    def.recoil->bulletMassGrains = -5;
    def.recoil->rightHandYawBias = 0.2f;
    Build(def);
    EXPECT_FLOAT_EQ(view->settings.shotRecoil.recoilPistolMassKg, 0.1f);
    EXPECT_FLOAT_EQ(view->settings.shotRecoil.recoilPitchInertiaKgM2, 0.001f);
    EXPECT_FLOAT_EQ(view->settings.shotRecoil.recoilBulletMassGrains, 0);
    EXPECT_FLOAT_EQ(view->settings.shotRecoil.recoilRightHandYawBias, 0.2f);
}

TEST_F(WeaponViewTest, WithoutShotResolutionTheMuzzleVelocityIs260)
{
    Build({});
    // The recoil figures worked out for the shot's momentum start from this fallback speed.
    EXPECT_FLOAT_EQ(view->GetMuzzleVelocity(), 260);
}

TEST_F(WeaponViewTest, PositionKickPeaksAtHalfTimeAndEndsExactlyAtTheDefault)
{
    Build({});
    const vk::Vec3 rest = Gun().localPosition();
    Shot(); // first step of 5 ms at once
    world.Step(6, Dt);
    // The first step and these six make 7 x 5 = 35 ms, the peak, so the whole kick lasts 70 ms.
    // The ten steps that follow reach 85 ms, past the end.
    ExpectVec(Gun().localPosition(), rest + view->settings.kick.recoilOffset, 1e-4f);
    world.Step(10, Dt);
    // An exact comparison on purpose: the kick has to finish by writing the rest position itself.
    // A small remainder would add up over many shots.
    EXPECT_EQ(Gun().localPosition(), rest);
    // A routine id of 0 means that no position kick is running.
    EXPECT_EQ(view->Kick().PositionRoutine(), 0u);
    EXPECT_LT(vk::math::Angle(Gun().localRotation(), view->Kick().RestRotation()), 1e-3f);
}

TEST_F(WeaponViewTest, ARackOfAModelWithoutASlideKicksTheWholeGun)
{
    Build({});
    // Taken away after Build, because the built-in pistol has a slide and the view would have
    // bound it.
    view->rig.slideTransform = nullptr;
    const vk::Vec3 rest = Gun().localPosition();
    controller->SlideRacked.Invoke(); // first step of 5 ms at once
    // One step plus 31 is 160 ms, the peak of the rack kick. Forty more reach 360 ms, beyond its
    // end at 320 ms.
    world.Step(31, Dt);
    ExpectVec(Gun().localPosition(), rest + view->settings.slide.rackOffset, 1e-4f);
    world.Step(40, Dt);
    EXPECT_EQ(Gun().localPosition(), rest);
    EXPECT_EQ(view->Kick().PositionRoutine(), 0u);
}

TEST_F(WeaponViewTest, TheGlocksAdjustmentsStartFromTheValuesBeforeAnyWeaponEveryRound)
{
    // A fresh settings object serves as the untouched baseline, so the expected values follow if a
    // default is changed.
    const WeaponViewSettings defaults;
    Build(Glock());
    // Applying the same weapon twice shows whether adjustments pile up. Added to already adjusted
    // values, the mount offset would be 0.030 beyond the default and not 0.015.
    view->ApplyWeaponDefinition(&definition); // a second Glock round
    // A reference, not a copy, so the checks after the switch to the other pistol read the new
    // values.
    const WeaponViewSettings& s = view->settings;
    EXPECT_FLOAT_EQ(s.pose.rotateMountOffsetRight.z, defaults.pose.rotateMountOffsetRight.z + 0.015f);
    EXPECT_FLOAT_EQ(s.pose.rotateMountOffsetLeft.z, defaults.pose.rotateMountOffsetLeft.z + 0.015f);
    EXPECT_FLOAT_EQ(s.magazine.operationMagazineOffset.y, defaults.magazine.operationMagazineOffset.y - 0.012f);
    EXPECT_FLOAT_EQ(s.magazine.magazineSeatInset, 0.012f);
    EXPECT_FALSE(s.magazine.lockMagazineDropRotation);

    WeaponDefinition m1911;
    m1911.weaponId = "m1911";
    view->ApplyWeaponDefinition(&m1911);
    EXPECT_EQ(s.pose.rotateMountOffsetRight, defaults.pose.rotateMountOffsetRight);
    EXPECT_EQ(s.pose.rotateMountOffsetLeft, defaults.pose.rotateMountOffsetLeft);
    EXPECT_EQ(s.magazine.operationMagazineOffset, defaults.magazine.operationMagazineOffset);
    EXPECT_EQ(s.magazine.magazineSeatInset, defaults.magazine.magazineSeatInset);
    EXPECT_TRUE(s.magazine.lockMagazineDropRotation);
    EXPECT_FALSE(view->IsGlock19Active());
}

TEST_F(WeaponViewTest, RapidFireMountRecoilStaysWithinItsClampAndReturnsQuickly)
{
    Build({});
    // Twelve shots 5 ms apart come faster than the recoil can decay, so they press against the
    // limits. Each sample is taken right after the shot, before a step lets it fall back.
    for (int i = 0; i < 12; ++i) {
        Shot();
        const vk::Vec3 e = view->Pose().RecoilMountEuler();
        EXPECT_LE(std::abs(e.x), 4.0f);
        EXPECT_LE(std::abs(e.y), 2.5f);
        EXPECT_LE(std::abs(e.z), 3.5f);
        world.Step(1, Dt);
    }
    EXPECT_NEAR(std::abs(view->Pose().RecoilMountEuler().x), 4.0f, 1.0f); // stacked up to about the limit
    world.StepSeconds(0.5, Dt);
    EXPECT_LT(glm::length(view->Pose().RecoilMountEuler()), 0.01f);
}

TEST_F(WeaponViewTest, OnlyTheFirstShotOfACompletedRoundIsPresented)
{
    Build({});
    // A round of one shot: racking chambers it and the trigger pull completes the round. The shot
    // event then arrives when the state is already complete, so the view must still show that one
    // and ignore the next.
    state->ConfigureRound(1, true);
    bool ejectedRound = false, fired = false;
    state->RackSlide(ejectedRound);
    ASSERT_TRUE(state->TryPullTrigger(fired));
    ASSERT_TRUE(state->IsRoundComplete());
    Shot();
    Shot();
    EXPECT_EQ(flashes.size(), 1u);
    ASSERT_EQ(ejected.size(), 1u);
    EXPECT_TRUE(ejected[0].casing);
    // The kick ran as well, so the first shot was presented in full and not only as a flash and a
    // casing.
    EXPECT_NE(view->Kick().PositionRoutine(), 0u);
}

TEST_F(WeaponViewTest, LockedIronSightsAndTheSightAdjustmentKeepTheGunStillButStillFlashAndEject)
{
    struct Case {
        const char* name;
        bool lockOnFire, debugAdjust;
    };
    for (const Case c : {Case{"lockIronSightsOnFire", true, false}, Case{"debugSightAdjustActive", false, true}}) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so the records of the first must go before the counts of 2
        // are checked: one for the shot before the switch and one for the shot after it.
        ejected.clear();
        flashes.clear();
        world.scene().DestroyImmediate(world.scene().Find("Root"));
        if (vk::SceneObject* oldRig = world.scene().Find("CameraRig"))
            world.scene().DestroyImmediate(oldRig);
        Build({});
        Shot(); // a kick under way
        world.Step(3, Dt);
        view->settings.kick.lockIronSightsOnFire = c.lockOnFire;
        view->SetDebugSightAdjustments(c.debugAdjust);
        // Taken between the two shots, so that any change can only come from the second one.
        const vk::Vec2 swayVelocity = view->Tip().SwayVelocity();
        const vk::Vec3 mountRecoil = view->Pose().RecoilMountEuler();
        Shot();
        // The lock also ends a kick that is already under way and puts the gun back at rest. The
        // sight adjustment merely adds nothing, so the earlier shot's recoil stays as it was.
        if (c.lockOnFire) {
            EXPECT_EQ(Gun().localPosition(), view->Kick().RestPosition());
            EXPECT_EQ(view->Pose().RecoilMountEuler(), vk::Vec3(0));
            EXPECT_EQ(view->Kick().PositionRoutine(), 0u);
        } else {
            EXPECT_EQ(view->Pose().RecoilMountEuler(), mountRecoil);
            EXPECT_EQ(view->Tip().SwayVelocity(), swayVelocity);
        }
        EXPECT_EQ(flashes.size(), 2u);
        EXPECT_EQ(ejected.size(), 2u);
    }
}

TEST_F(WeaponViewTest, CasingsAreContinuousRigidBodiesThatFallAndExpire)
{
    Build({});
    Shot();
    ASSERT_EQ(ejected.size(), 1u);
    vk::SceneObject* casing = ejected[0].object.Get();
    ASSERT_NE(casing, nullptr);
    auto* body = casing->GetComponent<vk::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // A casing is small and fast, and with continuous detection it does not slip through a thin
    // collider between two steps.
    EXPECT_EQ(body->collisionDetectionMode(), vk::CollisionDetectionMode::ContinuousDynamic);
    EXPECT_FLOAT_EQ(body->drag(), 1.2f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 1.6f);
    EXPECT_TRUE(body->useGravity());
    EXPECT_FALSE(body->isKinematic());
    const vk::Vec3 start = casing->transform().position();
    // Saved now, because the gun moves with the recoil during the steps below and the port's
    // direction moves with it.
    const vk::Vec3 portRight = view->rig.locators.ejectionLocation->transform().right();
    ASSERT_EQ(flashes.size(), 1u);
    world.StepSeconds(0.5, Dt);
    EXPECT_TRUE(flashes[0]);
    world.StepSeconds(0.3, Dt);
    EXPECT_FALSE(flashes[0]); // 0.6 s
    const vk::Vec3 moved = casing->transform().position() - start;
    EXPECT_GT(glm::dot(moved, portRight), 0.3f); // thrown out to the right
    EXPECT_LT(moved.y, 0.0f);                    // and falling
    EXPECT_LE(glm::length(body->angularVelocity()), view->settings.effects.ejectMaxSpin + 1e-3f);

    // 0.5 + 0.3 + 19.0 = 19.8 s, just short of the 20 s life; another 0.5 s passes it. The longer
    // step keeps this stretch cheap to run.
    world.StepSeconds(19.0, 0.05f);
    EXPECT_TRUE(ejected[0].object);
    world.StepSeconds(0.5, 0.05f);
    EXPECT_FALSE(ejected[0].object); // 20 s
}

// A casing at rest, or the oldest beyond the limit, gives up its body when the next one is thrown and
// lies where it is as a plain collider.
TEST_F(WeaponViewTest, OnlyTheNewestMovingCasingsKeepTheirBodies)
{
    Build({});
    // With a limit of 3, the fourth shot takes the body from casing 0 and the fifth from casing 1,
    // so casings 2 to 4 keep theirs.
    view->settings.effects.maxMovingEjections = 3;
    vk::SceneObject* floor = world.scene().CreateObject("Floor");
    floor->transform().SetPosition(Gun().position() - vk::Vec3(0, 1.5f, 0));
    floor->AddComponent<vk::BoxCollider>()->SetSize({40, 1, 40});
    // Looks the body up on each call, since a body that was there before may have been removed by
    // a later shot. The objects must still exist, so the test stays under the casings' 20 s life.
    auto body = [&](size_t i) { return ejected[i].object->GetComponent<vk::Rigidbody>(); };
    for (int i = 0; i < 5; ++i) {
        Shot();
        world.Step(1, Dt);
    }
    ASSERT_EQ(ejected.size(), 5u);
    EXPECT_FALSE(body(0));
    EXPECT_FALSE(body(1));
    EXPECT_TRUE(ejected[1].object->GetComponent<vk::Collider>());
    for (size_t i = 2; i < 5; ++i)
        EXPECT_TRUE(body(i)) << i;

    world.StepSeconds(8, Dt);
    ASSERT_TRUE(body(4));
    // Sleeping is what marks a casing as at rest. The limit alone would let two of the three stay,
    // so all three losing their bodies at the next shot shows that the rest rule works as well.
    EXPECT_TRUE(body(4)->IsSleeping());
    Shot();
    world.Step(1, Dt);
    for (size_t i = 2; i < 5; ++i)
        EXPECT_FALSE(body(i)) << i;
    EXPECT_TRUE(body(5));
}

TEST_F(WeaponViewTest, TheMuzzleFlashPlaysItsEmittersOnceAtTheBarrel)
{
    Build({});
    Shot();
    ASSERT_EQ(flashes.size(), 1u);
    vk::SceneObject* flash = flashes[0].Get();
    EXPECT_EQ(flash->transform().parent(), &view->rig.locators.barrelLocation->transform());
    EXPECT_EQ(flash->transform().localPosition(), vk::Vec3(0));
    auto* emitter = flash->GetComponent<vk::ParticleSystem>();
    ASSERT_NE(emitter, nullptr);
    EXPECT_FALSE(emitter->loop);
    EXPECT_TRUE(emitter->isPlaying());
}

// The flash lights the scene in the frame of the shot and the next, and is dark after that, long
// before the flash object itself goes.
TEST_F(WeaponViewTest, TheMuzzleFlashLightsTheSceneForTwoFrames)
{
    Build({});
    Shot();
    ASSERT_EQ(flashes.size(), 1u);
    vk::SceneObject* flash = flashes[0].Get();
    auto* light = flash->GetComponentInChildren<vk::Light>(true);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, vk::LightType::Point);
    // The mask has only the bit of the barrel's layer set, so other layers are not lit by the
    // flash.
    EXPECT_EQ(light->cullingMask, 1u << view->rig.locators.barrelLocation->layer()) << "the gun's layer only";
    EXPECT_TRUE(light->enabled());
    EXPECT_NEAR(light->intensity, view->settings.effects.muzzleFlashLightIntensity, 1e-6f);
    EXPECT_GT(flash->GetComponentInChildren<vk::ParticleSystem>()->particleCount(), 0)
        << "the flash is drawn in the frame of the shot";
    // One frame later the light is on but weaker, and after three frames, 50 ms, it is off. The
    // flash object lives for 0.6 s, so it is still there at the end.
    world.Step(1, 1 / 60.0f);
    EXPECT_TRUE(light->enabled());
    EXPECT_LT(light->intensity, view->settings.effects.muzzleFlashLightIntensity);
    world.Step(2, 1 / 60.0f);
    EXPECT_FALSE(light->enabled());
    EXPECT_TRUE(flashes[0].Get());
}

TEST_F(WeaponViewTest, ARackedOutLiveRoundIsThrownLikeACasingButWeaker)
{
    Build({});
    controller->ChamberRoundEjected.Invoke();
    ASSERT_EQ(ejected.size(), 1u);
    // The flag separates a live round from a spent casing for whoever listens to the event.
    EXPECT_FALSE(ejected[0].casing);
    EXPECT_EQ(ejected[0].object->name(), "45ACP_Round");
}

TEST_F(WeaponViewTest, AGlockCasingIsLargerAndStartsRightOfAndAboveThePort)
{
    Build(Glock());
    EXPECT_TRUE(view->IsGlock19Active());
    EXPECT_EQ(view->GetCalibrationScopeId(), "Glock19");
    Shot();
    ASSERT_EQ(ejected.size(), 1u);
    const vk::Transform& port = view->rig.locators.ejectionLocation->transform();
    const vk::Transform& casing = ejected[0].object->transform();
    // No step is run after the shot, so this is the exact starting point, 8 mm right of and 3 mm
    // above the port in the port's own axes.
    ExpectVec(casing.position(), port.position() + port.right() * 0.008f + port.up() * 0.003f, 1e-5f);
    ExpectVec(casing.localScale(), port.lossyScale() * 1.45f, 1e-5f);
}

TEST_F(WeaponViewTest, SideOnPosesUseTheSidesOffsetAndRotation)
{
    struct Case {
        const char* name;
        WeaponDefinition def;
        GunSide side;
        vk::Vec3 offset, euler;
    };
    // Left mirrors right in the sideways offset and the yaw. The third case adds the Glock's 0.015
    // to z: 0.02 + 0.015 = 0.035.
    const std::vector<Case> cases = {
        {"right", {}, GunSide::Right, {0.04f, 0.06f, 0.02f}, {-6, -52, 0}},
        {"left", {}, GunSide::Left, {-0.04f, 0.06f, 0.02f}, {-6, 52, 0}},
        {"glock left", Glock(), GunSide::Left, {-0.04f, 0.06f, 0.035f}, {-6, 52, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (vk::SceneObject* old = world.scene().Find("Root"))
            world.scene().DestroyImmediate(old);
        if (vk::SceneObject* old = world.scene().Find("CameraRig"))
            world.scene().DestroyImmediate(old);
        Build(c.def);
        bool ejectedRound = false;
        state->RackSlide(ejectedRound); // a round chambered: no rack pose
        // Without the pivot about the rear sight, the mount's position is plainly its rest
        // position plus the side's offset, which is what the check compares.
        view->settings.sights.useRearSightPivot = false;
        gestures->Rotate(true, c.side);
        world.StepSeconds(3, Dt);
        ExpectVec(Mount().localPosition(), view->Pose().MountRestPosition() + c.offset, 1e-4f);
        EXPECT_LT(vk::math::Angle(Mount().localRotation(), view->Pose().MountRestRotation() * vk::math::Euler(c.euler)), 0.01f);
        // Back to aiming: the default pose with the base aim jitter.
        gestures->Rotate(false, c.side);
        world.StepSeconds(3, Dt);
        ExpectVec(Mount().localPosition(), view->Pose().MountRestPosition(), 1e-4f);
        EXPECT_LT(vk::math::Angle(Mount().localRotation(),
                                  view->Pose().MountRestRotation() * vk::math::Euler(view->Pose().BaseAimJitterEuler())),
                  0.01f);
    }
}

TEST_F(WeaponViewTest, TheRackPoseAddsItsOffsetAndTiltWhenTheGunNeedsARack)
{
    Build({});
    // Build only resets the weapon, so nothing is chambered and the rack pose applies. The test of
    // the plain side-on poses racks first to avoid it.
    ASSERT_TRUE(state->NeedsRack());
    view->settings.sights.useRearSightPivot = false;
    gestures->Rotate(true, GunSide::Right);
    world.StepSeconds(3, Dt);
    ExpectVec(Mount().localPosition(), view->Pose().MountRestPosition() + vk::Vec3(0.04f, 0.06f, 0.02f) + view->settings.pose.rackMountOffset,
              1e-4f);
    // The tilt of -9 degrees is multiplied on the right, so it turns about the axes of the gun as
    // already posed side-on. Swapping the factors gives another rotation.
    EXPECT_LT(vk::math::Angle(Mount().localRotation(), view->Pose().MountRestRotation() * vk::math::Euler(-6, -52, 0) *
                                                           vk::math::Euler(-9, 0, 0)),
              0.01f);
}

TEST_F(WeaponViewTest, TheRearSightStaysOnTheLineOfSightWhileTheMountRecoils)
{
    Build({});
    const vk::Vec3 sightPoint = view->GetRearSightPoint();
    // Three shots in one frame stack the recoil well above 1 degree. With a nearly still mount the
    // sight would stay in place anyway and the test would prove nothing.
    for (int i = 0; i < 3; ++i)
        Shot();
    world.Step(2, Dt);
    ASSERT_GT(glm::length(view->Pose().RecoilMountEuler()), 1.0f);
    world.Step(1, 1.0f); // the mount follows fully in one long frame
    ExpectVec(view->GetRearSightPoint(), sightPoint, 2e-3f);
}

TEST_F(WeaponViewTest, TheSwingTurnsTheGunAboutTheRearSightAndARealignmentMidSwingKeepsTheHeldPose)
{
    Build({});
    const vk::Vec3 sightPoint = view->GetRearSightPoint();
    const vk::Quat rest = Mount().localRotation();
    Shot();
    world.Step(18, Dt); // 90 ms: the gun root's own kicks are over, the swing is still up
    ASSERT_GT(vk::math::Angle(Mount().localRotation(), rest), 3.0f);
    ExpectVec(view->GetRearSightPoint(), sightPoint, 2e-3f);
    // Realigned between frames (the round's settling does so): the sights line up on the held pose,
    // not on the swung one, so the swing laid on again next frame comes back to the same rest.
    view->RealignIronSights();
    world.Step(1, Dt);
    // The swing is the last factor of the mount's rotation, so multiplying by its inverse on the
    // right leaves the held pose.
    const vk::Quat held = Mount().localRotation() * glm::inverse(view->Pose().MountSwingRotation());
    EXPECT_LT(vk::math::Angle(held, view->Pose().MountRestRotation()), 0.05f);
    world.StepSeconds(1, Dt);
    EXPECT_LT(vk::math::Angle(Mount().localRotation(), view->Pose().MountRestRotation()), 0.15f) << "the residual only";
}

TEST_F(WeaponViewTest, PoseScaleFollowsTheSafeAreaHeight)
{
    Build({});
    struct Case {
        float safeHeight, scale;
    };
    // The scale is the safe height over 1700, kept between 0.8 and 1.05: 1360 gives 0.8, 2040
    // gives 1.2 and is cut to 1.05, and 1000 gives 0.59 and is raised to 0.8.
    for (const Case c : {Case{1360, 0.8f}, Case{2040, 1.05f}, Case{1700, 1}, Case{1000, 0.8f}, Case{2400, 1.05f}}) {
        // The screen stays 2400 high while only the safe area changes, so a scale taken from the
        // full screen would fail.
        world.input().SetScreen(1080, 2400, vk::Rect{0, 0, 1080, c.safeHeight});
        world.Step(1, Dt);
        EXPECT_FLOAT_EQ(view->GetPoseScale(), c.scale) << c.safeHeight;
    }
}

class WeaponViewTipTest : public WeaponViewTest {
protected:
    void BuildWithSensor()
    {
        Build({});
        sensor = world.scene().Find("Root")->AddComponent<SensorInputService>();
        sensor->upsideDownMode = false;
        // Only the sensor is new here. The tests below still fire shots and turn the gun, so the
        // null arguments must leave what Build bound in place.
        view->Configure(nullptr, nullptr, nullptr, nullptr, nullptr, sensor);
        // The device starts level for two frames, so later poses are movements from a known zero.
        Pose(0, 0);
        world.Step(2, Dt);
    }
    void Pose(float pitch, float yaw)
    {
        // Callers give the pitch and yaw they want the game to see; the service converts them to
        // the raw attitude that would produce them.
        world.input().SetGyro(true, SensorInputService::DeviceAttitudeFor(vk::math::Euler(pitch, yaw, 0)));
    }
    SensorInputService* sensor = nullptr;
};

TEST_F(WeaponViewTipTest, AHeldTouchSteersTheTipAndLiftingHandsTheOffsetToTheSway)
{
    BuildWithSensor();
    world.input().QueueTouch(0, vk::TouchPhase::Began, {500, 500});
    world.Step(1, Dt);
    ASSERT_TRUE(view->IsTipControlTouchHeld());
    Pose(-10, 0); // tipped up by 10 degrees
    world.StepSeconds(2, Dt);
    // A tip of 10 degrees gives 16.5, a gain of 1.65. At 20 degrees that would be 33, so the
    // adjustment stops at its limit of 24.
    EXPECT_NEAR(view->Tip().ControlAngles().x, -16.5f, 0.01f);
    EXPECT_NEAR(view->Tip().TipAdjustAngles().x, -16.5f, 0.01f);
    Pose(-20, 0);
    world.StepSeconds(2, Dt);
    EXPECT_NEAR(view->Tip().TipAdjustAngles().x, -24, 0.01f); // clamped

    world.input().QueueTouch(0, vk::TouchPhase::Ended, {500, 500});
    world.Step(2, Dt);
    // Lifting clears the control angles and hands the offset to the sway, which takes at most 4.5
    // of the 24 degrees.
    EXPECT_FALSE(view->IsTipControlTouchHeld());
    EXPECT_EQ(view->Tip().ControlAngles(), vk::Vec2(0));
    EXPECT_FLOAT_EQ(view->Tip().SwayAngles().x, -4.5f); // kept in the sway, at its limit
    // Held still, the precision hold keeps the tip where the finger left it.
    world.StepSeconds(1, Dt);
    EXPECT_NEAR(view->Tip().SwayAngles().x, -4.5f, 0.01f);
}

TEST_F(WeaponViewTipTest, TheSwipeThatTurnedTheGunToAimIsNoHoldUntilItLifts)
{
    BuildWithSensor();
    gestures->Rotate(true, GunSide::Right);
    world.input().QueueTouch(0, vk::TouchPhase::Began, {540, 500});
    // The touch has to be seen while the gun is still side-on. If the gun were turned back before
    // these frames, the same touch would count as a new hold on the aimed gun.
    world.Step(2, Dt);
    gestures->Rotate(false, GunSide::Right); // the swipe turned the gun and the finger stays down
    world.input().QueueTouch(0, vk::TouchPhase::Moved, {500, 500});
    world.Step(10, Dt);
    EXPECT_FALSE(view->IsTipControlTouchHeld());
    world.input().QueueTouch(0, vk::TouchPhase::Ended, {500, 500});
    world.Step(2, Dt);
    world.input().QueueTouch(0, vk::TouchPhase::Began, {500, 500});
    world.Step(1, Dt);
    EXPECT_TRUE(view->IsTipControlTouchHeld()) << "a new touch on the aimed gun is the hold";
}

TEST_F(WeaponViewTipTest, QuickTurnsMakeTheTipLagWithinItsLimits)
{
    BuildWithSensor();
    float worstPitch = 0, worstYaw = 0;
    for (int i = 0; i < 200; ++i) {
        // Pitch repeats about every 31 steps and yaw about every 42, roughly 160 and 210 ms, which
        // is quick enough for the tip to fall behind.
        Pose(20 * std::sin(i * 0.2f), 30 * std::cos(i * 0.15f));
        world.Step(1, Dt);
        worstPitch = std::max(worstPitch, std::abs(view->Tip().SwayAngles().x));
        worstYaw = std::max(worstYaw, std::abs(view->Tip().SwayAngles().y));
    }
    // The lower bound matters too: a sway that never moved would pass both limits.
    EXPECT_GT(worstPitch, 0.5f);
    EXPECT_LE(worstPitch, 4.5f);
    EXPECT_LE(worstYaw, 3.0f);
}

TEST_F(WeaponViewTipTest, AShotSwingsTheMuzzleAndLeavesTheHeldTipWhereItWas)
{
    BuildWithSensor();
    Shot();
    world.Step(6, Dt);
    EXPECT_LT(view->Pose().Swing().Angles().x, -2) << "the muzzle is up";
    // Recoil lives in the pose's swing and the held tip in the sway. The comparison is exact
    // because no part of a shot may leak from one into the other.
    EXPECT_EQ(view->Tip().SwayAngles(), vk::Vec2(0)) << "the device did not move, so neither does the hold";
    world.StepSeconds(1.0, Dt);
    EXPECT_EQ(view->Tip().SwayRestAngles(), vk::Vec2(0));
    EXPECT_EQ(view->Tip().SwayAngles(), vk::Vec2(0));
    // The swing settles on the shot's residual and not on zero, so the distance to that residual
    // is what has to vanish.
    EXPECT_NEAR(glm::distance(view->Pose().Swing().Angles(), view->Pose().Swing().Residual()), 0, 1e-3f);
}

TEST(WeaponViewHelpers, LocatorScorePrefersLocatorNamesAndShallowNodes)
{
    vk::test::TestWorld world;
    vk::Scene& scene = world.scene();
    vk::SceneObject* root = scene.CreateObject("Gun");
    vk::SceneObject* mesh = scene.CreateObject("barrel_mesh", &root->transform());
    vk::SceneObject* plain = scene.CreateObject("Barrel", &root->transform());
    // At equal depth the plain name beats "barrel_mesh". This is asked before the locator exists,
    // because the locator wins afterwards although it lies two levels deeper.
    EXPECT_EQ(WeaponView::FindLocator(root, "barrel"), plain);
    vk::SceneObject* deep = scene.CreateObject("Group", &mesh->transform());
    vk::SceneObject* locator = scene.CreateObject("Barrel_Locator", &deep->transform());
    EXPECT_EQ(WeaponView::FindLocator(root, "BARREL"), locator);
    EXPECT_EQ(WeaponView::FindLocator(root, ""), nullptr);
    EXPECT_EQ(WeaponView::FindLocator(nullptr, "barrel"), nullptr);
    // Depth counts nodes and includes the root: Gun, barrel_mesh, Group and Barrel_Locator make 4.
    EXPECT_EQ(WeaponView::GetTransformDepth(locator), 4);
}

TEST(WeaponViewHelpers, SlideFallsBackToTheHighestPartOutsideTheGrip)
{
    vk::test::TestWorld world;
    vk::SceneObject* gun = StandInModels::BuildPistol(world.scene(), nullptr, true);
    EXPECT_EQ(WeaponView::FindSlideTransform(gun)->name(), "Slide");
    world.scene().Find("StandInPistol/Slide")->SetName("Top");
    // The path already uses the new parent name, so this rename has to follow the one above.
    world.scene().Find("StandInPistol/Top/SlideBody")->SetName("Body");
    // The front sight is the highest drawn part once nothing is called slide.
    EXPECT_EQ(WeaponView::FindSlideTransform(gun)->name(), "FrontSight_Dot");
}

TEST(WeaponViewHelpers, TextAndAngleHelpers)
{
    struct PathCase {
        const char* raw;
        const char* normalised;
    };
    // Covers backslashes, the leading "Resources", the file extension, outer spaces and outer
    // slashes. In "Audio.v2/shot" the dot belongs to a folder, so nothing may be cut off there.
    for (const PathCase c : {PathCase{"Resources\\Audio\\handgun shot.wav", "Audio/handgun shot"},
                             PathCase{"  /Audio/handgun click/ ", "Audio/handgun click"},
                             PathCase{"Audio.v2/shot", "Audio.v2/shot"}, PathCase{"   ", ""}})
        EXPECT_EQ(WeaponView::NormalizeAudioPath(c.raw), c.normalised) << c.raw;
    for (const char* ammo : {"9mm_Cartrige_2", "Bullet", "45ACP_Casing", "ROUND_1", "shell"})
        EXPECT_TRUE(WeaponView::IsAmmoName(ammo)) << ammo;
    EXPECT_FALSE(WeaponView::IsAmmoName("Slide"));
    EXPECT_FLOAT_EQ(WeaponView::NormalizeAngle(270), -90);
    // 180 stays 180 and does not become -180, so the upper end belongs to the range.
    EXPECT_FLOAT_EQ(WeaponView::NormalizeAngle(180), 180);
    EXPECT_FLOAT_EQ(WeaponView::ApplyDeadZone(0.15f, 0.2f), 0);
    // Beyond the dead zone the result is also limited to one in size, so an input of -1.2 gives
    // -1.
    EXPECT_FLOAT_EQ(WeaponView::ApplyDeadZone(-1.2f, 0.2f), -1);
}

} // namespace
} // namespace velkaro
