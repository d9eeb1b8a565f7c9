/*
 * Checks how the iron sights are calibrated: the default correction, the stored records per weapon
 * and the debug mode that nudges the sights by pixels. Build sets up one round's camera rig, gun
 * and view in the fixture's world, and may be called again for a following round while the
 * settings store keeps its records. A load takes the sight offsets and a correction of the shot
 * direction, and the sights are realigned on the next frame or by an explicit call. The active
 * calibration lives in statics shared by all views, so the fixture clears it at the end.
 */
#include "support/TestWorld.h"

#include "Camera/CameraRigBuilder.h"
#include "Content/WeaponDefinition.h"
#include "Session/RuntimeBootstrap.h"
#include "Weapons/SightCalibration.h"
#include "Weapons/SightCalibrationPrefs.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velkaro {
namespace {

constexpr float Dt = 0.005f;
// The target is 22.86 m, or 25 yd, beyond z = 1, the origin used in the drop cases.
const vk::Vec3 TargetCenter{0, 1.3716f, 23.86f};

WeaponDefinition Weapon(const char* id)
{
    WeaponDefinition d;
    d.weaponId = id;
    return d;
}

// One round's gun: the camera rig with the stand-in pistol, bound to a weapon view.
class WeaponViewCalibrationTest : public ::testing::Test {
protected:
    // These statics outlive the world, and the destructor also runs after a failed assertion, so
    // no calibration leaks into the next test.
    ~WeaponViewCalibrationTest() override
    {
        SightAdjustment::calibrationActive = false;
        SightCalibration::Clear();
    }

    void Build(const WeaponDefinition& def)
    {
        // Copied into the fixture because the components below are given its address; the argument
        // is often a temporary.
        definition = def;
        // The previous round must be gone at once: with two camera rigs in the scene, looking up
        // the main camera could find the old one.
        if (vk::SceneObject* old = world.scene().Find("Root"))
            world.scene().DestroyImmediate(old);
        if (vk::SceneObject* old = world.scene().Find("CameraRig"))
            world.scene().DestroyImmediate(old);
        vk::SceneObject* root = world.scene().CreateObject("Root");
        state = root->AddComponent<WeaponState>();
        view = root->AddComponent<WeaponView>();
        // The random part of the hold is switched off before the view is configured, so that
        // positions can be compared to fractions of a millimetre.
        view->settings.pose.baseAimRandomPitch = view->settings.pose.baseAimRandomYaw = view->settings.pose.baseAimRandomRoll = 0;
        // The height of 1700 pixels enters the pixel sizes checked in the nudge test.
        world.input().SetScreen(1000, 1700);
        state->ConfigureWeapon(&definition);
        state->ResetWeapon();
        // No aim solver is passed, so the tests turn the camera pivot themselves.
        rig = RuntimeBootstrap::BuildCameraRig(nullptr, nullptr, &definition);
        view->ApplyWeaponDefinition(&definition);
        view->Configure(nullptr, state, &rig.gun->transform(), &rig.gunMount->transform(), nullptr, nullptr);
        // One frame brings the gun into its pose before anything is measured.
        world.Step(1, Dt);
    }

    vk::Transform& Eye() { return vk::Camera::main(world.scene())->transform(); }
    vk::SettingsStore& Store() { return world.engine().settings(); }
    // The rear sight's height above the line of sight.
    float RearSightHeight() { return glm::dot(view->GetRearSightPoint() - Eye().position(), Eye().up()); }

    vk::test::TestWorld world;
    WeaponDefinition definition;
    WeaponState* state = nullptr;
    WeaponView* view = nullptr;
    CameraRigBuildResult rig;
};

TEST_F(WeaponViewCalibrationTest, DropCompensationIsTheVacuumDropOverTheHorizontalDistance)
{
    Build(Weapon("m1911"));
    // For 25 yd at 260 m/s the flight takes 22.86 / 260 = 0.0879 s, and half of 9.81 times its
    // square is 0.0379 m. A target 1 m lower gives the same drop, because only the horizontal
    // distance counts; with a horizontal distance of zero there is no flight time and no drop.
    struct Case {
        const char* name;
        vk::Vec3 gravity, origin, target;
        float drop;
    } cases[] = {
        {"25 yd at 260 m/s", {0, -9.81f, 0}, {0, 1.64f, 1}, {0, 1.64f, 23.86f}, 0.0379f},
        {"height does not count", {0, -9.81f, 0}, {0, 1.64f, 1}, {0, 0.64f, 23.86f}, 0.0379f},
        {"sideways distance counts", {0, -9.81f, 0}, {0, 0, 0}, {22.86f, 0, 0}, 0.0379f},
        {"no gravity", {0, 0, 0}, {0, 1.64f, 1}, {0, 1.64f, 23.86f}, 0},
        {"straight down", {0, -9.81f, 0}, {0, 1.64f, 1}, {0, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        world.engine().physics().SetGravity(c.gravity);
        // The tolerance covers the rounding of the expected drops to four decimals.
        EXPECT_NEAR(view->EstimateDropCompensation(c.origin, c.target), c.drop, 5e-5f) << c.name;
    }
}

TEST_F(WeaponViewCalibrationTest, AnUncalibratedWeaponGetsTheDefaultsWithoutStoringThem)
{
    // The spaces and capitals are part of the test: the record's key below uses the trimmed,
    // lower-case id.
    Build(Weapon(" M1911 "));
    view->LoadCalibrationFromPrefs(TargetCenter);
    EXPECT_TRUE(SightAdjustment::calibrationActive);
    EXPECT_EQ(view->Sights().offset, SightAdjustment::DefaultCalibrationOffset);
    EXPECT_EQ(view->Sights().rotationOffset, SightAdjustment::DefaultCalibrationRotation);
    // Loading only marks the sights for realignment; the next frame does the work.
    EXPECT_FALSE(view->Sights().IsAligned());
    EXPECT_TRUE(SightCalibration::Active());
    // Only the player's calibration is stored: a stored default would zero later rounds for this one.
    EXPECT_EQ(Store().GetInt("gyro.calibration.scope.m1911.active"), 0);

    // Realigned on the next frame: the rear notch 0.6 m ahead on the line of sight, the bore parallel.
    world.Step(1, Dt);
    ASSERT_TRUE(view->Sights().IsAligned());
    // The projection on the view direction measures the distance along the line of sight, and
    // RearSightHeight below measures the offset across it.
    EXPECT_NEAR(glm::dot(view->GetRearSightPoint() - Eye().position(), Eye().forward()), 0.6f, 1e-4f);
    EXPECT_NEAR(RearSightHeight(), 0, 1e-5f);
    EXPECT_LT(vk::math::Angle(view->rig.locators.barrelLocation->transform().forward(), Eye().forward()), 0.01f);
}

TEST_F(WeaponViewCalibrationTest, TheDefaultCorrectionSendsAShotOverSightsOnTheTargetToItsCentre)
{
    // The round starts with the phone pointing anywhere; the correction must not keep that pose.
    Build(Weapon("m1911"));
    // Points well away from the target before the calibration is loaded, so a correction worked
    // out from the current pose would fail the final check.
    rig.cameraPivot->transform().SetRotation(vk::math::Euler(6, -9, 0));
    view->RealignIronSights();
    view->LoadCalibrationFromPrefs(TargetCenter);

    // Now the player lines the sights up on the target.
    const vk::Vec3 eye = Eye().position();
    rig.cameraPivot->transform().SetRotation(vk::math::LookRotation(glm::normalize(TargetCenter - eye)));
    // Realigns at once, without waiting for a frame, so the barrel is read in the new pose.
    view->RealignIronSights();
    const vk::Transform& barrel = view->rig.locators.barrelLocation->transform();
    const float drop = view->EstimateDropCompensation(barrel.position(), TargetCenter);
    // The bullet falls by drop on its way, so it must leave towards a point that much above the
    // centre. The line starts at the barrel and not at the eye, which includes the barrel's offset
    // from the sights.
    const vk::Vec3 wanted = glm::normalize(TargetCenter + vk::Vec3(0, drop, 0) - barrel.position());
    EXPECT_LT(vk::math::Angle(SightCalibration::Apply(barrel.forward()), wanted), 0.002f);
}

TEST_F(WeaponViewCalibrationTest, TheDefaultCorrectionIsEachRoundsOwnWhateverCameFirst)
{
    // The direction a zeroed shot must leave in, with the sights on the target centre.
    const auto wantedAtTheTarget = [this] {
        rig.cameraPivot->transform().SetRotation(vk::math::LookRotation(glm::normalize(TargetCenter - Eye().position())));
        view->RealignIronSights();
        const vk::Transform& barrel = view->rig.locators.barrelLocation->transform();
        const float drop = view->EstimateDropCompensation(barrel.position(), TargetCenter);
        // Returns the uncorrected bore direction and the wanted one, leaving the correction to the
        // caller.
        return std::pair(barrel.forward(), glm::normalize(TargetCenter + vk::Vec3(0, drop, 0) - barrel.position()));
    };
    struct Case {
        const char* name;
        bool storeOldDefaultRecord; // what an earlier version stored at the first round
        // The 10 yd point lies at z = 1 + 9.144 = 10.144.
        vk::Vec3 firstRoundZeroPoint;
    } cases[] = {
        {"after a plinking course's floor origin", false, {0, 0, 0}},
        {"after a 10 yd round", false, {0, 1.3716f, 10.144f}},
        {"with an earlier version's stored default", true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store survives a rebuild, so a record from the previous case has to be removed
        // first.
        Store().DeleteAll();
        if (c.storeOldDefaultRecord)
            SightCalibrationPrefs::Save("m1911", {{0, 0.002f}, {-0.41f, 0, 0}, vk::math::Euler(-1.7f, 0, 0)});
        Build(Weapon("m1911"));
        view->LoadCalibrationFromPrefs(c.firstRoundZeroPoint);
        // The second load on the same view must replace the correction found for the first zero
        // point, not build on it.
        view->LoadCalibrationFromPrefs(TargetCenter); // the 25 yd round that follows
        EXPECT_EQ(view->Sights().rotationOffset, SightAdjustment::DefaultCalibrationRotation);
        const auto [bore, wanted] = wantedAtTheTarget();
        EXPECT_LT(vk::math::Angle(SightCalibration::Apply(bore), wanted), 0.002f);
    }
}

TEST_F(WeaponViewCalibrationTest, EachWeaponUsesOnlyItsOwnStoredRecord)
{
    // The values are told apart easily from the defaults, so a record used for the wrong weapon
    // would show.
    SightCalibrationPrefs::Save("m1911", {{0, 0.005f}, {-0.9f, 0, 0}, vk::math::Euler(-0.2f, 0, 0)});
    Build(Weapon("glock19"));
    view->LoadCalibrationFromPrefs(TargetCenter);
    EXPECT_EQ(view->Sights().offset, SightAdjustment::DefaultCalibrationOffset);
    EXPECT_EQ(Store().GetInt("gyro.calibration.scope.glock19.active"), 0);

    // Rebuilding for the other weapon keeps the store, so its record is found now.
    Build(Weapon("m1911"));
    view->LoadCalibrationFromPrefs(TargetCenter);
    EXPECT_FLOAT_EQ(view->Sights().offset.y, 0.005f);
    EXPECT_FLOAT_EQ(view->Sights().rotationOffset.x, -0.9f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(SightCalibration::Correction(), vk::math::Euler(-0.2f, 0, 0))), 1.0f, 1e-6f);

    // A definition without an id calibrates under "default".
    Build(Weapon("  "));
    EXPECT_EQ(view->GetCalibrationScopeId(), "default");
}

TEST_F(WeaponViewCalibrationTest, NudgesMoveTheSightsAndACommitRestartsThemFromTheCommittedSights)
{
    Build(Weapon("m1911"));
    view->LoadCalibrationFromPrefs(TargetCenter);
    world.Step(1, Dt);
    // The debug mode holds the picture steady: tilt no longer drives the sight pitch and distance
    // scaling is off, so what moves the sights is the nudges.
    view->SetDebugSightAdjustments(true);
    ASSERT_TRUE(view->IsDebugSightAdjustActive());
    EXPECT_FALSE(view->settings.tip.useTiltForSightPitch);
    EXPECT_EQ(view->settings.pose.distanceScaleFactor, 0);
    EXPECT_EQ(view->settings.pose.baseAimRandomYaw, 0);

    const float pixel = WeaponView::PixelsToWorld(vk::Camera::main(world.scene()), 0.6f, {0, 1}).y;
    // At 0.6 m a half view angle of 29 degrees shows about 0.665 m of height; over 1700 pixels
    // that makes one pixel about 0.39 mm.
    EXPECT_NEAR(pixel, 2 * 0.6f * std::tan(29 * vk::math::Deg2Rad) / 1700, 1e-7f);
    const float start = RearSightHeight();
    view->NudgeDebugRearSightPixels({0, 1});
    view->NudgeDebugRearSightPixels({0, 1});
    // Commits two pixels: the shared offset and the stored record both become the default plus
    // two.
    view->CommitCalibrationFromDebug(TargetCenter);
    EXPECT_NEAR(SightAdjustment::calibratedIronSightOffset.y, SightAdjustment::DefaultCalibrationOffset.y + 2 * pixel, 1e-6f);
    EXPECT_NEAR(Store().GetFloat("gyro.calibration.scope.m1911.offset.y"), SightAdjustment::DefaultCalibrationOffset.y + 2 * pixel, 1e-6f);
    view->NudgeDebugRearSightPixels({0, 1});
    // The third nudge adds to the committed sights, so the height has changed by three pixels in
    // total; losing the commit would give one.
    EXPECT_NEAR(RearSightHeight() - start, 3 * pixel, 1e-6f);

    vk::Vec2 rear, front, offset;
    vk::Vec3 rotation;
    ASSERT_TRUE(view->TryGetDebugSightReadout(rear, front, offset, rotation));
    // The readout counts nudges since the commit, so it shows one and not three.
    EXPECT_EQ(rear, vk::Vec2(0, 1));

    // The front pad tilts the gun: one pixel up at the front sight's distance lowers the pitch.
    const float frontDistance = view->GetSightFocusDistances().y;
    const float frontPixel = WeaponView::PixelsToWorld(vk::Camera::main(world.scene()), frontDistance, {0, 1}).y;
    view->NudgeDebugFrontSightPixels({0, 1});
    // The readout was taken before the front nudge, so the old pitch minus the new one is
    // positive. Its size is the angle that one pixel covers at the front sight's distance.
    EXPECT_NEAR(rotation.x - view->Sights().rotationOffset.x, std::atan2(frontPixel, frontDistance) * vk::math::Rad2Deg,
                1e-5f);
    // Sideways nudges do nothing.
    const vk::Vec2 before = view->Sights().offset;
    view->NudgeDebugRearSightPixels({5, 0});
    EXPECT_EQ(view->Sights().offset, before);

    // Leaving the mode puts the committed calibration and the steady-picture settings back.
    view->SetDebugSightAdjustments(false);
    EXPECT_FALSE(view->TryGetDebugSightReadout(rear, front, offset, rotation));
    // The rear and front nudges made after the commit are dropped, since they were never
    // committed.
    EXPECT_EQ(view->Sights().offset, SightAdjustment::calibratedIronSightOffset);
    EXPECT_TRUE(view->settings.tip.useTiltForSightPitch);
    EXPECT_FLOAT_EQ(view->settings.pose.distanceScaleFactor, 0.16f);
    EXPECT_FLOAT_EQ(view->settings.pose.baseAimRandomRoll, 0);
    // Leaving the mode changes the sights again, so they are marked for realignment as after a
    // load.
    EXPECT_FALSE(view->Sights().IsAligned());
    // Outside the mode nudges and commits are ignored.
    view->NudgeDebugRearSightPixels({0, 1});
    view->CommitCalibrationFromDebug(TargetCenter);
    EXPECT_EQ(view->Sights().offset, SightAdjustment::calibratedIronSightOffset);
}

} // namespace
} // namespace velkaro
