// The muzzle's motion after a shot with the shipped pistols, the device held perfectly still: the
// camera kick, the gun's own kicks and the hand's recoil swing together, measured on the muzzle's
// world direction (the line a shot would leave along).
#include "support/TestWorld.h"

#include "Camera/CameraRigBuilder.h"
#include "Content/WeaponDefinition.h"
#include "Input/AimSolver.h"
#include "Input/RangeGestureInput.h"
#include "Input/SensorInputService.h"
#include "Session/RuntimeBootstrap.h"
#include "Weapons/BallisticsSystem.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace velkaro {
namespace {

constexpr float Dt = 1.0f / 60;

// Pitch up (positive lifts the muzzle) and yaw right of a direction, degrees.
vk::Vec2 RiseAndYaw(vk::Vec3 d)
{
    d = glm::normalize(d);
    return {glm::degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f))), glm::degrees(std::atan2(d.x, d.z))};
}

// The start-up components and a round's camera rig and gun, the device held still in front of the eye.
class HeldPistol {
public:
    HeldPistol(const char* weaponPath, unsigned seed)
    {
        RuntimeBootstrap::ResetState();
        random.Seed(seed);
        definition = WeaponDefinition::Load(weaponPath);
        EXPECT_TRUE(definition) << weaponPath;
        vk::SceneObject* root = world.scene().CreateObject("Root");
        sensor = root->AddComponent<SensorInputService>();
        sensor->upsideDownMode = false;
        aim = root->AddComponent<AimSolver>();
        aim->Configure(sensor, 6);
        gestures = root->AddComponent<RangeGestureInput>();
        state = root->AddComponent<WeaponState>();
        controller = root->AddComponent<WeaponController>();
        ballistics = root->AddComponent<BallisticsSystem>();
        ballistics->ApplyWeaponDefinition(definition.get()); // the muzzle velocity the view reads
        view = root->AddComponent<WeaponView>();
        view->SetRandomSource(&random);
        world.input().SetScreen(1080, 1920);
        world.input().SetGyro(true, SensorInputService::DeviceAttitudeFor(vk::math::Identity()));
        state->ConfigureWeapon(definition.get());
        state->ResetWeapon();
        rig = RuntimeBootstrap::BuildCameraRig(aim, controller, definition.get());
        view->ApplyWeaponDefinition(definition.get());
        view->SetRuntimeModelParts(nullptr, {}, {}, false);
        view->Configure(controller, state, &rig.gun->transform(), &rig.gunMount->transform(), gestures, sensor);
        world.StepSeconds(2, Dt); // the aim and the gun's pose settled on the still device
    }
    ~HeldPistol() { RuntimeBootstrap::ResetState(); }

    vk::Vec2 Muzzle() const { return RiseAndYaw(rig.muzzle->transform().forward()); }
    void Shot() { controller->ShotFired.Invoke(rig.muzzle->transform().position(), rig.muzzle->transform().forward()); }

    // One shot from the settled hold, followed for a second.
    struct Trace {
        float peakRise = 0;        // degrees above the hold
        float returnSeconds = 0;   // from the shot until the muzzle stays within 0.3 degrees of the hold
        float settledOffset = 0;   // degrees from the hold a second later
    };
    Trace FollowOneShot()
    {
        const vk::Vec2 hold = Muzzle();
        Shot();
        Trace trace;
        for (int frame = 1; frame <= 60; ++frame) {
            world.Step(1, Dt);
            const vk::Vec2 off = Muzzle() - hold;
            trace.peakRise = std::max(trace.peakRise, off.x);
            if (glm::length(off) > 0.3f)
                trace.returnSeconds = frame * Dt;
        }
        trace.settledOffset = glm::length(Muzzle() - hold);
        return trace;
    }

    vk::test::TestWorld world;
    vk::Random random;
    std::shared_ptr<WeaponDefinition> definition;
    SensorInputService* sensor = nullptr;
    AimSolver* aim = nullptr;
    RangeGestureInput* gestures = nullptr;
    WeaponState* state = nullptr;
    WeaponController* controller = nullptr;
    BallisticsSystem* ballistics = nullptr;
    WeaponView* view = nullptr;
    CameraRigBuildResult rig;
};

TEST(WeaponRecoil, TheMuzzleRisesWithTheLoadAndComesBackToTheHoldInAboutAThirdOfASecond)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        HeldPistol m1911("Weapons/m1911", seed);
        const HeldPistol::Trace heavy = m1911.FollowOneShot();
        HeldPistol glock("Weapons/glock19", seed);
        const HeldPistol::Trace light = glock.FollowOneShot();
        for (const HeldPistol::Trace& t : {heavy, light}) {
            EXPECT_GT(t.peakRise, 4);
            EXPECT_LT(t.peakRise, 10.5);
            EXPECT_GE(t.returnSeconds, 0.25);
            EXPECT_LE(t.returnSeconds, 0.35);
            EXPECT_LT(t.settledOffset, 0.3) << "a small residual of the grip, not a new hold";
        }
        EXPECT_GT(heavy.peakRise, light.peakRise + 0.8) << "the .45 from the M1911 lifts clearly more";
    }
}

TEST(WeaponRecoil, ARapidStringStacksTheRiseAndStillSettlesOnTheHold)
{
    HeldPistol pistol("Weapons/glock19", 9);
    const vk::Vec2 hold = pistol.Muzzle();
    float peak = 0;
    for (int shot = 0; shot < 5; ++shot) {
        pistol.Shot();
        for (int frame = 0; frame < 6; ++frame) { // 0.1 s splits
            pistol.world.Step(1, Dt);
            peak = std::max(peak, pistol.Muzzle().x - hold.x);
        }
    }
    EXPECT_GT(peak, 8) << "each shot comes before the last one has been recovered";
    pistol.world.StepSeconds(0.6, Dt);
    EXPECT_LT(glm::length(pistol.Muzzle() - hold), 0.3f);
}

} // namespace
} // namespace velkaro
