/*
 * Checks the controller that turns trigger pulls and gestures into weapon events, then the spread
 * of its shots and the sight correction they follow. The fixture wires scripted gestures, a weapon
 * state and the volume key input to one controller and records event names in the order raised.
 * Tests set inputs, step the world by frames and compare that record. Frame order matters
 * throughout: a key press is read by the controller one frame after it arrives, and gesture flags
 * last for one frame. The dispersion tests need no frames and use seeded random sources instead.
 */
#include "support/TestWorld.h"

#include "Content/WeaponDefinition.h"
#include "Input/RangeGestureInput.h"
#include "Input/VolumeButtonInput.h"
#include "Targets/ScoreSystem.h"
#include "Weapons/SightCalibration.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponState.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace velkaro {
namespace {

// Gesture recogniser whose one-frame flags a test sets directly; they clear after the next frame's update.
class ScriptedGestures : public RangeGestureInput {
public:
    // Unlike the trigger flags, the rotation stays until it is changed, so a test that calls Load
    // remains side-on until it says otherwise.
    void Rotate(bool rotated, bool leftSide = true)
    {
        isGunRotated_ = rotated;
        SetRotationSide(leftSide ? GunSide::Left : GunSide::Right); // no gun model: the side decides
    }
    void Rack() { rackTriggered_ = true; }
    void Eject() { ejectTriggered_ = true; }
    void Insert() { insertTriggered_ = true; }
    void ReleaseSlide() { slideReleaseTriggered_ = true; }
    void ClearTriggers() { rackTriggered_ = ejectTriggered_ = insertTriggered_ = slideReleaseTriggered_ = false; }
    void Update() override {} // the flags are scripted, not recognised
};

// Clears the scripted flags after everything else has read them, as the recogniser does at its next step.
class TriggerClearer : public vk::Component {
public:
    // Set by the fixture as it adds the component, before any frame runs.
    ScriptedGestures* gestures = nullptr;
    void LateUpdate() override { gestures->ClearTriggers(); }
};

class WeaponControllerTest : public ::testing::Test {
protected:
    // Brings the weapon to its starting state before the controller is wired and the recorders are
    // added, so none of the setup shows up in the events list.
    WeaponControllerTest()
    {
        vk::SceneObject* root = world.scene().CreateObject("Root");
        gestures = root->AddComponent<ScriptedGestures>();
        state = root->AddComponent<WeaponState>();
        controller = root->AddComponent<WeaponController>();
        // PressVolume finds this object by its name, so the two strings must stay the same.
        volume = world.scene().CreateObject("VolumeInputBridge", &root->transform())->AddComponent<VolumeButtonInput>();
        root->AddComponent<TriggerClearer>()->gestures = gestures;
        // As a round starts: no magazine seated, slide forward on an empty chamber, hammer cocked.
        state->ConfigureWeapon(&definition);
        state->ResetWeapon();
        state->TryEjectMagazine();
        bool ejected = false;
        state->RackSlide(ejected);
        controller->Configure(volume, gestures, state, nullptr, 0.2f);
        controller->ApplyWeaponDefinition(&definition, nullptr);
        // Without random spread a shot's direction can be compared exactly with the sight
        // correction.
        controller->SetShotDispersionEnabled(false);
        volume->SetVolumeCaptureEnabled(true);
        Record("ShotFired", controller->ShotFired);
        Record("OperationShotFired", controller->OperationShotFired);
        Record("DryFire", controller->DryFire);
        Record("SlideRacked", controller->SlideRacked);
        Record("ChamberRoundEjected", controller->ChamberRoundEjected);
        Record("Reloaded", controller->Reloaded);
        Record("MagazineEjected", controller->MagazineEjected);
        Record("AmmoDepleted", controller->AmmoDepleted);
        // The correction is held statically and outlives a test's world, so a leftover from an
        // earlier test has to be removed.
        SightCalibration::Clear();
    }

    // Accepts an event with any argument list and keeps only its name. The name is captured by
    // value because the listener outlives this call.
    template <typename... A> void Record(std::string name, vk::Event<A...>& e)
    {
        e.Add([this, name](A...) { events.push_back(name); });
    }

    // The one frame delivers the key to the input component; the controller acts on it in the
    // frame after, which the caller has to step.
    void PressVolume()
    {
        world.scene().PostMessage("VolumeInputBridge", "OnVolumeKey", "VolumeUp");
        world.Step(1);
    }
    // Pulls the trigger once the cooldown has certainly run out.
    void Fire()
    {
        world.StepSeconds(0.3);
        PressVolume();
        world.Step(1); // the controller reads the trigger the frame after the bridge set it
    }
    // Raises a flag through one of the scripted methods and runs a single frame. TriggerClearer
    // lowers the flag at the end of that frame, so it is acted on once.
    void Gesture(void (ScriptedGestures::*action)())
    {
        (gestures->*action)();
        world.Step(1);
    }
    // Seats a magazine and chambers a round, then forgets the events this raised. The gun is left
    // side-on, which is why later shots also raise OperationShotFired.
    void Load()
    {
        gestures->Rotate(true);
        Gesture(&ScriptedGestures::Insert);
        Gesture(&ScriptedGestures::Rack);
        events.clear();
    }

    vk::test::TestWorld world;
    WeaponDefinition definition;
    ScriptedGestures* gestures = nullptr;
    WeaponState* state = nullptr;
    WeaponController* controller = nullptr;
    VolumeButtonInput* volume = nullptr;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(WeaponControllerTest, TwoVolumePressesInOneFrameFireOnce)
{
    Load();
    world.StepSeconds(0.3);
    // Called directly instead of posted, so both presses land before the next frame. They set the
    // same trigger and do not queue up as two shots.
    volume->OnVolumeKey("VolumeUp");
    volume->OnVolumeKey("VolumeDown");
    world.Step(3);
    EXPECT_EQ(events, (Events{"ShotFired", "OperationShotFired"}));
}

TEST_F(WeaponControllerTest, PressWhileCaptureIsOffIsLost)
{
    Load();
    // The press is dropped as it arrives. Turning capture on again before the next frame does not
    // bring it back.
    volume->SetVolumeCaptureEnabled(false);
    volume->OnVolumeKey("VolumeUp");
    volume->SetVolumeCaptureEnabled(true);
    world.Step(3);
    EXPECT_TRUE(events.empty());
}

TEST_F(WeaponControllerTest, EventOrderOfMechanicalActions)
{
    gestures->Rotate(true);
    Gesture(&ScriptedGestures::Insert);
    EXPECT_EQ(events, (Events{"Reloaded"}));
    events.clear();
    Gesture(&ScriptedGestures::Rack);
    EXPECT_EQ(events, (Events{"SlideRacked"}));
    EXPECT_FALSE(controller->LastSlideActionWasRelease());
    events.clear();
    // The first rack chambered a round, so this one has something to throw out. The slide event
    // comes before the ejected round's.
    Gesture(&ScriptedGestures::Rack);
    EXPECT_EQ(events, (Events{"SlideRacked", "ChamberRoundEjected"})) << "racking over a chambered round throws it out";
    events.clear();

    gestures->Rotate(false);
    Fire();
    EXPECT_EQ(events, (Events{"ShotFired"})) << "not side-on: no operation shot";
    events.clear();

    // Empty the magazine to lock the slide, then release it onto a fresh magazine.
    while (state->MagazineRounds() > 0 || state->ChamberRounds() > 0)
        Fire();
    // The loop fired until magazine and chamber were both empty, and it is the last shot that
    // leaves the slide back.
    ASSERT_TRUE(state->IsSlideLocked());
    gestures->Rotate(true);
    events.clear();
    Gesture(&ScriptedGestures::Eject);
    Gesture(&ScriptedGestures::Insert);
    Gesture(&ScriptedGestures::ReleaseSlide);
    // Letting the slide go is reported as SlideRacked too; LastSlideActionWasRelease is how a
    // listener tells the two apart.
    EXPECT_EQ(events, (Events{"MagazineEjected", "Reloaded", "SlideRacked"}));
    EXPECT_TRUE(controller->LastSlideActionWasRelease());
    EXPECT_EQ(state->ChamberRounds(), 1);
}

TEST_F(WeaponControllerTest, DryFireWhenChamberIsEmpty)
{
    // The fixture leaves the hammer cocked on an empty chamber, so the first pull can drop it and
    // the second finds nothing to drop.
    Fire();
    EXPECT_EQ(events, (Events{"DryFire"}));
    events.clear();
    Fire();
    EXPECT_TRUE(events.empty()) << "hammer is down: the pull is refused silently";
}

TEST_F(WeaponControllerTest, DryFirePracticeNeedsARackUnlessTheGunRecocksByItself)
{
    // The fixture does not record this event, so that the lists in other tests stay short.
    Record("HammerRecocked", controller->HammerRecocked);
    state->trainingMagazine = true;
    Load();
    gestures->Rotate(false);
    Fire();
    Fire();
    EXPECT_EQ(events, (Events{"DryFire"})) << "the second press finds the hammer down";
    gestures->Rotate(true);
    Gesture(&ScriptedGestures::Rack);
    gestures->Rotate(false);
    events.clear();
    Fire();
    EXPECT_EQ(events, (Events{"DryFire"})) << "racked: the next press drops it again";
    EXPECT_FALSE(controller->IsRecockPending());

    // Until now the recock time was unset and only racking cocked the hammer. From here it should
    // rise by itself 0.35 s after a dry fire.
    controller->SetDryFireRecockSeconds(0.35f);
    gestures->Rotate(true);
    Gesture(&ScriptedGestures::Rack);
    gestures->Rotate(false);
    events.clear();
    Fire();
    EXPECT_TRUE(controller->IsRecockPending());
    // Two waits of 0.2 s straddle the 0.35 s: at 0.2 the hammer is still down, at 0.4 it is up.
    world.StepSeconds(0.2);
    EXPECT_FALSE(state->IsHammerCocked()) << "not yet";
    world.StepSeconds(0.2);
    EXPECT_TRUE(state->IsHammerCocked());
    EXPECT_FALSE(controller->IsRecockPending());
    Fire();
    EXPECT_EQ(events, (Events{"DryFire", "HammerRecocked", "DryFire"})) << "empty training magazines never deplete";
    // Five pulls were made and the second was refused with the hammer down. The count covers the
    // four that dropped it, even though no round was fired.
    EXPECT_EQ(state->ShotsFired(), 4);
}

TEST_F(WeaponControllerTest, GesturesNeedTheGunSideOnButTheReleaseButtonDoesNot)
{
    // All three flags are raised with the gun upright and vanish after the frame, so they are not
    // carried over to the moment Load turns the gun.
    gestures->Rotate(false);
    gestures->Insert();
    gestures->Rack();
    gestures->ReleaseSlide();
    world.Step(1);
    EXPECT_TRUE(events.empty());
    Load();
    gestures->Rotate(false);
    // The button works at once, without a frame in between. The second request returns false
    // because no magazine is seated any more.
    EXPECT_TRUE(controller->RequestMagazineEject());
    EXPECT_EQ(events, (Events{"MagazineEjected"}));
    EXPECT_FALSE(controller->RequestMagazineEject());
}

TEST_F(WeaponControllerTest, EjectThenInsertInOneFrame)
{
    Load();
    // The eject has to be handled first; in the other order the insert would meet a magazine that
    // is still seated.
    gestures->Eject();
    gestures->Insert();
    world.Step(1);
    EXPECT_EQ(events, (Events{"MagazineEjected", "Reloaded"}));
}

TEST_F(WeaponControllerTest, CooldownIgnoresPressesAndRefusedPullsStartIt)
{
    Load();
    world.StepSeconds(0.3);
    PressVolume();
    world.Step(1);
    ASSERT_EQ(events, (Events{"ShotFired", "OperationShotFired"}));
    // Remembered to show that a press during the cooldown leaves it alone. If such presses
    // extended it, quick tapping could keep the gun from firing.
    const float firstNext = controller->nextFireTime;
    world.StepSeconds(0.1);
    PressVolume(); // inside the 0.2 s cooldown
    world.Step(1);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_FLOAT_EQ(controller->nextFireTime, firstNext) << "an ignored press does not move the cooldown";
    world.StepSeconds(0.2);
    PressVolume();
    world.Step(1);
    // Each shot adds two events while side-on, so four means exactly two shots and nothing from
    // the ignored press.
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(WeaponControllerTest, HoldToFireRepeatsOnlyWhenAllowed)
{
    Load();
    volume->allowTouchFallback = true;
    world.engine().platform().runningInEditor = true;
    world.input().SetScreen(1080, 2400);
    world.StepSeconds(0.3);
    // The middle of the 1080 by 2400 screen. The button goes down here and is not let go for the
    // rest of the test.
    world.input().QueueMouseMove({540, 1200});
    world.input().QueueMouseButton(0, true);
    world.StepSeconds(1.0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "ShotFired"), 1) << "holding fires once";
    // The button is still held from before, so the shots that follow come from the hold and not
    // from a new press.
    controller->allowHoldToFire = true;
    events.clear();
    world.StepSeconds(0.45);
    EXPECT_EQ(std::count(events.begin(), events.end(), "ShotFired"), 2) << "a held trigger fires every cooldown";
}

TEST_F(WeaponControllerTest, TouchFallbackBandAndInversion)
{
    Load();
    volume->allowTouchFallback = true;
    world.engine().platform().runningInEditor = true;
    // With a height of 2000, y = 400 is 20 %, 1000 is 50 % and 1800 is 90 %.
    world.input().SetScreen(1000, 2000);
    world.StepSeconds(0.3);
    world.input().QueueTouch(0, vk::TouchPhase::Began, {500, 400}); // 20 %: below the band
    world.Step(2);
    EXPECT_TRUE(events.empty());
    // Each finger is lifted before the next one lands, so every touch is judged as a fresh press.
    world.input().QueueTouch(0, vk::TouchPhase::Ended, {500, 400});
    world.Step(1);
    volume->presentationInverted = true;
    world.input().QueueTouch(1, vk::TouchPhase::Began, {500, 1800}); // 90 % mirrored to 10 %
    world.Step(2);
    EXPECT_TRUE(events.empty());
    world.input().QueueTouch(1, vk::TouchPhase::Ended, {500, 1800});
    world.Step(1);
    volume->presentationInverted = false;
    // Half way up lies inside the band. The finger stays down over several frames, yet the press
    // is worth one shot.
    world.input().QueueTouch(2, vk::TouchPhase::Began, {500, 1000});
    world.Step(1);
    EXPECT_TRUE(volume->IsPressed());
    world.Step(2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "ShotFired"), 1);
    EXPECT_TRUE(volume->IsPressed()) << "the finger stays in the band";
}

TEST_F(WeaponControllerTest, AmmoDepletedRaisedOnceInMagazineMode)
{
    state->ConfigureRound(10, false);
    definition.totalMagazines = 2;
    state->ConfigureWeapon(&definition);
    state->ConfigureRound(10, false);
    state->ResetWeapon(); // one seated, one spare
    // Null arguments keep the input, gestures and state wired by the fixture; the gestures below
    // still reach the controller.
    controller->Configure(nullptr, nullptr, nullptr, nullptr, 0);
    gestures->Rotate(true);
    Gesture(&ScriptedGestures::Eject);
    // Between the first eject and this insert the gun is empty but a spare remains, so nothing is
    // depleted yet. Only the second eject leaves neither a seated magazine nor a spare.
    Gesture(&ScriptedGestures::Insert); // uses the spare
    Gesture(&ScriptedGestures::Eject);  // last magazine dropped
    EXPECT_EQ(std::count(events.begin(), events.end(), "AmmoDepleted"), 1);
    // The rack makes the controller act once more with no magazines left, and the event must not
    // be repeated.
    Gesture(&ScriptedGestures::Rack);
    EXPECT_EQ(std::count(events.begin(), events.end(), "AmmoDepleted"), 1);
}

TEST_F(WeaponControllerTest, ShotStartsAtMuzzleAndFollowsSightCorrection)
{
    vk::SceneObject* muzzle = world.scene().CreateObject("Muzzle");
    muzzle->transform().SetPosition({0.1f, 1.5f, 1.0f});
    controller->Configure(nullptr, nullptr, nullptr, &muzzle->transform(), 0);
    vk::Vec3 origin{}, direction{};
    controller->ShotFired.Add([&](vk::Vec3 o, vk::Vec3 d) {
        origin = o;
        direction = d;
    });
    // One degree of yaw. The heading of the shot, atan2(x, z), should therefore come out as 1
    // degree.
    SightCalibration::SetCorrection(vk::math::Euler(0, 1, 0));
    Load();
    Fire();
    // Cleared straight after the shot, as the static correction would otherwise bend the shots of
    // tests that follow.
    SightCalibration::Clear();
    EXPECT_NEAR(origin.y, 1.5f, 1e-5);
    EXPECT_NEAR(std::atan2(direction.x, direction.z) * vk::math::Rad2Deg, 1.0f, 1e-3);
}

// Fires many shots along the z axis and checks the spread twice: by its standard deviation in one
// direction and by the share of shots inside the 95 % circle. The fixed seed makes the outcome
// repeatable.
TEST(ShotDispersionTest, SpreadMatchesTheAccuracyFigure)
{
    vk::test::TestWorld world;
    WeaponController* controller = world.scene().CreateObject("Gun")->AddComponent<WeaponController>();
    vk::Random random(1234);
    controller->SetRandomSource(&random);
    controller->mechanicalAccuracyMoa = 3.5f;
    const int shots = 20000;
    int inside95 = 0;
    double sumH = 0, sumH2 = 0;
    // Radius of the 95 % circle: half the accuracy figure, in radians.
    const double radius95 = 3.5 / 60.0 * vk::math::Deg2Rad / 2.0;
    for (int i = 0; i < shots; ++i) {
        const vk::Vec3 d = controller->ApplyShotDispersion({0, 0, 1});
        ASSERT_NEAR(glm::length(d), 1.0f, 1e-5);
        // Horizontal and vertical angles away from straight ahead.
        const double h = std::atan2(d.x, d.z), v = std::atan2(d.y, d.z);
        sumH += h;
        sumH2 += h * h;
        inside95 += std::sqrt(h * h + v * v) <= radius95;
    }
    // Variance as the mean of the squares minus the square of the mean, so a steady offset to one
    // side would not count as spread.
    const double sigma = std::sqrt(sumH2 / shots - (sumH / shots) * (sumH / shots)) * vk::math::Rad2Deg;
    // In a round two-dimensional normal spread, 95 % of shots lie within 2.4477 sigma. The
    // accuracy figure is the full width, twice that, so sigma is 3.5 / 4.895 / 60, about 0.0119
    // degrees.
    EXPECT_NEAR(sigma, 3.5 / 4.8954935 / 60.0, 0.0005);
    // With 20000 shots, chance moves this share by about 0.0015, far less than the 0.01 allowed.
    EXPECT_NEAR(static_cast<double>(inside95) / shots, 0.95, 0.01);

    controller->mechanicalAccuracyMoa = 0;
    // Zero accuracy means no spread, but the direction is still brought to unit length: 2 becomes
    // 1.
    const vk::Vec3 straight = controller->ApplyShotDispersion({0, 0, 2});
    EXPECT_FLOAT_EQ(straight.z, 1.0f);
    const vk::Vec3 degenerate = controller->ApplyShotDispersion({0, 0, 0});
    EXPECT_FLOAT_EQ(degenerate.z, 1.0f) << "a zero direction falls back to the controller's forward";
}

// From a perfect hold (a machine rest) the shipped pistols group as real ones do at 25 yards with
// service ammunition: the group as the score system measures it, averaged over many 10-shot rounds.
TEST(ShotDispersionTest, ShippedPistolsGroupAsRealOnesFromAPerfectHold)
{
    struct Case {
        const char* weapon;
        float lowInches, highInches;
    };
    for (const Case c : {Case{"Weapons/m1911", 1.35f, 1.65f}, Case{"Weapons/glock19", 2.2f, 2.8f}}) {
        SCOPED_TRACE(c.weapon);
        vk::test::TestWorld world;
        const auto definition = WeaponDefinition::Load(c.weapon);
        ASSERT_TRUE(definition);
        vk::SceneObject* root = world.scene().CreateObject("Root");
        WeaponController* controller = root->AddComponent<WeaponController>();
        ScoreSystem* scores = root->AddComponent<ScoreSystem>();
        controller->ApplyWeaponDefinition(definition.get(), nullptr);
        // 25 yards in metres, 22.86.
        const float distance = 25 * 0.9144f;
        const int rounds = 400;
        double sum = 0;
        for (int round = 0; round < rounds; ++round) {
            // A new seed for each round, 1000 to 1399, varies the groups but keeps the average
            // repeatable. The generator lives for one round, so the controller must get the new
            // one before the first shot.
            vk::Random random(1000 + round);
            controller->SetRandomSource(&random);
            // Without the reset the group would span the hits of all earlier rounds and keep
            // growing.
            scores->ResetScore();
            for (int shot = 0; shot < 10; ++shot) {
                const vk::Vec3 d = controller->ApplyShotDispersion({0, 0, 1});
                // Extends the ray to the target plane. A slope x / z of 0.0002 lands 0.0002 *
                // 22.86 m, about 4.6 mm, off centre.
                scores->RegisterHit(vk::Vec2(d.x, d.y) * (distance / d.z));
            }
            sum += scores->GroupInches;
        }
        const double average = sum / rounds;
        EXPECT_GT(average, c.lowInches);
        EXPECT_LT(average, c.highInches);
    }
}

TEST(SightCalibrationTest, HolderRules)
{
    SightCalibration::Clear();
    EXPECT_EQ(SightCalibration::Apply({1, 2, 3}), vk::Vec3(1, 2, 3));
    // A zero quaternion counts as a correction being set, yet it turns nothing: Active is true and
    // vectors pass through unchanged.
    SightCalibration::SetCorrection(vk::Quat(0, 0, 0, 0));
    EXPECT_TRUE(SightCalibration::Active());
    EXPECT_EQ(SightCalibration::Apply({1, 2, 3}), vk::Vec3(1, 2, 3));
    SightCalibration::SetCorrection(vk::Quat(2, 0, 0, 0)); // (x, y, z, w) = (0, 0, 0, 2)
    // Length 2 is normalised to 1, so a stored correction cannot scale a direction.
    EXPECT_FLOAT_EQ(SightCalibration::Correction().w, 1.0f);
    SightCalibration::Clear();
    EXPECT_FALSE(SightCalibration::Active());
    // Clearing leaves the identity behind, so reading the correction while inactive still gives a
    // valid rotation.
    EXPECT_FLOAT_EQ(SightCalibration::Correction().w, 1.0f);
}

} // namespace
} // namespace velkaro
