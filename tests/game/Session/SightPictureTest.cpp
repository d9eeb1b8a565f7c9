// The sight picture a player meets in a round, for each shipped pistol: sights zeroed on the target at
// rest and after RESET VIEW, the angular size of a real pistol's sights at arm's length against the B-8's black at
// 25 yd, and a default correction that puts the shot where the front post's top sits.
#include "support/TestWorld.h"

#include "Content/CatalogConstants.h"
#include "Content/IdText.h"
#include "Input/AimSolver.h"
#include "Input/RangeGestureInput.h"
#include "Input/SensorInputService.h"
#include "Session/RangeSession.h"
#include "Session/RangeSessionContext.h"
#include "Session/RuntimeBootstrap.h"
#include "Session/RuntimeBootstrapState.h"
#include "Weapons/BallisticsSystem.h"
#include "Weapons/SightPicture.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

namespace RB = RuntimeBootstrap;

class SightPictureRound : public ::testing::TestWithParam<const char*> {
protected:
    ~SightPictureRound() override { RB::ResetState(); }

    // A 25 yd bullseye round with the weapon ready to fire and turned into the aiming pose.
    void Start()
    {
        RB::ResetState();
        world.input().SetScreen(1080, 2400);
        Hold({0, 0, 0}); // the gyroscope's first reading is the reference pose
        RB::Initialize();
        world.Step(5);
        bool found = false;
        for (size_t i = 0; i < RB::state.catalog.availableWeapons.size(); ++i)
            if (RB::state.catalog.availableWeapons[i] && IdsMatch(RB::state.catalog.availableWeapons[i]->weaponId, GetParam())) {
                RB::state.selection.activeWeaponIndex = static_cast<int>(i);
                RB::state.selection.activeWeaponDefinition = RB::state.catalog.availableWeapons[i];
                found = true;
            }
        ASSERT_TRUE(found) << GetParam();
        RB::state.selection.targetDistance = 25 * RB::YardToMeters;
        RB::StartRange(RB::CurrentSessionContext());
        world.StepSeconds(1.5);
        RangeSessionContext& context = *RB::CurrentSessionContext();
        WeaponState* weapon = context.weaponState.Get();
        ASSERT_TRUE(weapon);
        if (!weapon->HasMagazine())
            weapon->TryInsertFreshMagazine();
        bool ejected = false;
        weapon->RackSlide(ejected);
        context.gestureInput->SetGunRotated(false, false);
        world.StepSeconds(1.5);
        view = context.weaponView.Get();
        ASSERT_TRUE(view && view->rig.gunRoot);
    }

    // The device held at this pose (pitch, yaw, roll in degrees of the scene).
    void Hold(vk::Vec3 euler)
    {
        world.input().SetGyro(true, SensorInputService::DeviceAttitudeFor(vk::math::Euler(euler.x, euler.y, euler.z)));
    }

    SightPicture Picture()
    {
        SightPicture picture;
        const vk::Camera* camera = vk::Camera::main(world.scene());
        EXPECT_TRUE(camera && TryMeasureSightPicture(camera->transform(), view->rig.gunRoot.Get(),
                                                     RB::CurrentSessionContext()->aim->AimRotation(), picture));
        return picture;
    }

    vk::Vec3 TargetCentre() { return RB::state.range.activeTargetTransform->transform().position(); }

    vk::test::TestWorld world;
    WeaponView* view = nullptr;
};

TEST_P(SightPictureRound, SightsAreZeroedAtRestAndAfterResetView)
{
    Start();
    const auto expectZeroed = [&](const char* when) {
        SCOPED_TRACE(when);
        const SightPicture p = Picture();
        EXPECT_NEAR(p.postInNotchMrad.x, 0, 0.05f);
        EXPECT_NEAR(p.postInNotchMrad.y, 0, 0.05f);
        EXPECT_NEAR(p.tipOffsetDeg.x, 0, 0.01f);
        EXPECT_NEAR(p.tipOffsetDeg.y, 0, 0.01f);
        // ... on the target: the eye looks over them at the paper's centre.
        const vk::Transform& eye = vk::Camera::main(world.scene())->transform();
        EXPECT_LT(vk::math::Angle(eye.forward(), glm::normalize(TargetCentre() - eye.position())), 0.02f);
    };
    expectZeroed("the aiming pose begins");

    // The wrist steers the tip (a finger held while the device tilts), and the steer is left in the
    // sway when the finger lifts.
    Hold({-4, 3, 0});
    world.Step(2);
    world.input().QueueMouseButton(0, true);
    world.Step(1);
    Hold({-6, 6, 0});
    world.StepSeconds(0.3);
    world.input().QueueMouseButton(0, false);
    world.Step(2);
    ASSERT_GT(glm::length(Picture().postInNotchMrad), 1.0f) << "the steer moves the post out of the notch";

    world.input().QueueKey(vk::Key::R, true);
    world.Step(1);
    world.input().QueueKey(vk::Key::R, false);
    world.Step(1);
    expectZeroed("after RESET VIEW");
}

TEST_P(SightPictureRound, SightsLookAsARealPistolsAtArmsLength)
{
    Start();
    const SightPicture p = Picture();
    // The B-8's black (the 9 ring) at 25 yd.
    const float blackMrad = 2 * 0.070358f / (25 * RB::YardToMeters) * 1000;
    EXPECT_GE(p.postWidthMrad / blackMrad, 0.6f);
    EXPECT_LE(p.postWidthMrad / blackMrad, 0.8f);
    const float lightBar = (p.notchWidthMrad - p.postWidthMrad) / 2;
    EXPECT_NEAR(lightBar / p.postWidthMrad, 1.0f / 3, 0.05f);
}

TEST_P(SightPictureRound, TheDefaultCorrectionHitsWhereThePostsTopSits)
{
    Start();
    RangeSessionContext& context = *RB::CurrentSessionContext();
    // The post's top on the paper's centre: the eye looks there over zeroed sights.
    const vk::Vec3 eye = vk::Camera::main(world.scene())->transform().position();
    context.aim->SetFixedAim(vk::math::LookRotation(glm::normalize(TargetCentre() - eye), vk::math::Up), true);
    world.StepSeconds(0.5);
    ASSERT_LT(glm::length(Picture().postInNotchMrad), 0.05f);
    context.weapon->SetShotDispersionEnabled(false);

    std::optional<vk::Vec3> impact;
    const vk::EventHandle land = context.ballistics->ShotResolved.Add([&](const BallisticsHitData& hit) {
        if (hit.DidHit)
            impact = hit.HitInfo.point;
    });
    world.scene().PostMessage("VolumeInputBridge", "OnVolumeKey", "VolumeUp");
    for (int frame = 0; frame < 120 && !impact; ++frame)
        world.Step(1);
    context.ballistics->ShotResolved.Remove(land);
    ASSERT_TRUE(impact);
    // Within a third of the X ring's radius of the centre.
    EXPECT_LT(glm::length(vk::Vec2(impact->x, impact->y) - vk::Vec2(TargetCentre().x, TargetCentre().y)), 0.007f);
}

INSTANTIATE_TEST_SUITE_P(ShippedPistols, SightPictureRound, ::testing::Values("m1911", "glock19"));

} // namespace
} // namespace velkaro
