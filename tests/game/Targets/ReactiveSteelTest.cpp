/*
 * Puts a steel plate and a spinner through their motions in a test world and compares angles,
 * colliders and sounds with values worked out by hand. A plate test calls Configure, then
 * TriggerHit, then steps the world and reads the plate's turn against the rest rotation captured
 * when the component was made. TriggerHit switches colliders and plays the ping at once, while the
 * pose follows over later frames unless the duration is zero. The spinner needs no trigger: after
 * Configure it turns with the scene's clock and stands still when that stops.
 */
#include "support/TestWorld.h"

#include "Targets/ReactiveSteelSpinner.h"
#include "Targets/ReactiveSteelTargetMotion.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velkaro {
namespace {

using Motion = ReactiveSteelMotionType;
// The step of tests that follow a motion frame by frame. Their time tolerances are multiples of
// it: 1.5 frames are 0.025 s.
constexpr float Frame = 1.0f / 60.0f;

// Signed turn in degrees about `axis` that takes `from` to `to` (to = from · Q(axis, angle) when
// `own`, to = Q(axis, angle) · from otherwise); the rest of the turn is assumed to be zero.
float TurnAbout(vk::Quat from, vk::Quat to, vk::Vec3 axis, bool own)
{
    // Cancelling `from` on the left leaves a turn in the plate's own axes; cancelling it on the
    // right leaves one in its parent's axes.
    const vk::Quat d = own ? glm::inverse(from) * to : to * glm::inverse(from);
    // For a unit axis this is the sine of half the angle and d.w its cosine, so atan2 gives the
    // half angle with its sign.
    const float along = glm::dot(vk::Vec3(d.x, d.y, d.z), axis);
    float angle = 2.0f * std::atan2(along, d.w) * vk::math::Rad2Deg;
    // The doubled angle can lie a full turn off, since d and -d are the same rotation. A 20° turn
    // stored as -d gives a half angle of -170°, doubled -340°, and adding 360 brings back 20.
    if (angle > 180)
        angle -= 360;
    if (angle < -180)
        angle += 360;
    return angle;
}

class ReactiveSteelTest : public ::testing::Test {
protected:
    // A plate on a stand (its hinge parent), with a collider on the plate itself and one on a bolt
    // below it that the motion leaves alone.
    ReactiveSteelTargetMotion* Plate(vk::Quat rest = vk::math::Identity())
    {
        // The stand is turned by 30°, so the plate's x axis is not the world's and a fall about
        // the wrong one would show.
        vk::SceneObject* stand = world.scene().CreateObject("Stand");
        stand->transform().SetPosition({0, 0, 10});
        stand->transform().SetRotation(vk::math::Euler(0, 30, 0));
        plate = world.scene().CreateObject("Plate", &stand->transform());
        // Set before the motion component is added, because that captures the rest rotation on
        // creation.
        plate->transform().SetLocalRotation(rest);
        collider = plate->AddComponent<vk::BoxCollider>();
        collider->SetSize({0.3f, 0.3f, 0.01f});
        vk::SceneObject* boltObject = world.scene().CreateObject("Bolt", &plate->transform());
        // Half a unit to the side, clear of the plate's half width of 0.15, so a ray through the
        // plate's centre cannot meet the bolt instead.
        boltObject->transform().SetLocalPosition({0.5f, 0, 0});
        bolt = boltObject->AddComponent<vk::BoxCollider>();
        bolt->SetSize({0.05f, 0.05f, 0.05f});
        return plate->AddComponent<ReactiveSteelTargetMotion>();
    }

    // Measured about the plate's own x axis: upright is 0, a fall backward is negative, and a
    // positive angle lies past upright.
    float Fall(const ReactiveSteelTargetMotion* m) const
    {
        return TurnAbout(m->restLocalRotation, plate->transform().localRotation(), {1, 0, 0}, true);
    }
    // Measured about the stand's y axis, which stays put however the plate is tilted at rest.
    float Swing(const ReactiveSteelTargetMotion* m) const
    {
        return TurnAbout(m->restLocalRotation, plate->transform().localRotation(), {0, 1, 0}, false);
    }
    // Counts over the whole play log, so the number is the total since the world was made.
    int Pings()
    {
        int n = 0;
        for (const auto& r : world.engine().audio().playLog())
            n += r.clipName() == "SteelPing";
        return n;
    }

    vk::test::TestWorld world;
    vk::SceneObject* plate = nullptr;
    vk::BoxCollider* collider = nullptr;
    vk::BoxCollider* bolt = nullptr;
};

TEST_F(ReactiveSteelTest, ConfigureClampsAndNormalises)
{
    ReactiveSteelTargetMotion* m = Plate(vk::math::Euler(0, 0, 15));
    EXPECT_TRUE(m->restRotationCaptured) << "captured on creation";
    // Turns the plate after the capture: if Configure captured again, the last check would find
    // 40° about x instead of 15° about z.
    plate->transform().SetLocalRotation(vk::math::Euler(40, 0, 0));
    // The flags are, in order: single use, collider off after a hit, hit sound, return to rest,
    // collider off during the motion. The numbers are duration, fall angle, swing angle, volume,
    // return delay, return duration and overshoot. Negative ones become 0, and volume 1.5 and
    // overshoot 3 are cut to 1.
    m->Configure(Motion::FallBack, true, true, true, true, true, -1, -5, -6, 1.5f, -2, 0, 3, {0, 0, 0.001f},
                 {0, 0, 4});
    EXPECT_EQ(m->motionType, Motion::FallBack);
    EXPECT_TRUE(m->singleUse && m->disableColliderAfterHit && m->playHitAudio && m->returnToRest &&
                m->disableColliderDuringMotion);
    EXPECT_FLOAT_EQ(m->animationDuration, 0);
    EXPECT_FLOAT_EQ(m->fallBackAngle, 0);
    EXPECT_FLOAT_EQ(m->swingAngle, 0);
    EXPECT_FLOAT_EQ(m->hitVolume, 1);
    EXPECT_FLOAT_EQ(m->returnDelay, 0);
    // The return has a floor of 0.01 s, whereas the hit motion may last 0 s and then happens at
    // once.
    EXPECT_FLOAT_EQ(m->returnDuration, 0.01f);
    EXPECT_FLOAT_EQ(m->returnOvershoot, 1);
    EXPECT_EQ(m->fallAxisLocal, vk::Vec3(1, 0, 0)) << "degenerate axis";
    // An axis of length 4 is scaled to 1; the one of length 0.001 above is too short to give a
    // direction and falls back to x.
    EXPECT_EQ(m->swingAxisLocal, vk::Vec3(0, 0, 1));
    EXPECT_LT(vk::math::Angle(m->restLocalRotation, vk::math::Euler(0, 0, 15)), 0.01f)
        << "the rest pose is captured only once";
}

TEST_F(ReactiveSteelTest, EaseOutBackStartsAtZeroEndsAtOneAndOvershoots)
{
    EXPECT_NEAR(ReactiveSteelTargetMotion::EaseOutBack(0, 0.1f), 0, 1e-6);
    EXPECT_NEAR(ReactiveSteelTargetMotion::EaseOutBack(1, 0.1f), 1, 1e-6);
    // k = 1.90158, x = -0.5: 1 + 0.25 * (1.90158 - 0.5 * 2.90158).
    EXPECT_NEAR(ReactiveSteelTargetMotion::EaseOutBack(0.5f, 0.1f), 1.1126975f, 1e-5);
    float peak = 0;
    // Samples the curve at 101 points; its top must lie over a tenth beyond the end value.
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, ReactiveSteelTargetMotion::EaseOutBack(i / 100.0f, 0.1f));
    EXPECT_GT(peak, 1.1f);
    // At the same moment a larger overshoot must stand higher on the curve.
    EXPECT_GT(ReactiveSteelTargetMotion::EaseOutBack(0.7f, 1.0f), ReactiveSteelTargetMotion::EaseOutBack(0.7f, 0.0f));
}

// The course's popper: falls back 72° in 0.12 s, waits 0.08 s, stands up again over 0.7 s with a
// slight overshoot, and cannot be hit until it is back at rest.
TEST_F(ReactiveSteelTest, PopperFallsBackAndRecoversInAboutNineTenthsOfASecond)
{
    ReactiveSteelTargetMotion* m = Plate();
    m->Configure(Motion::FallBack, false, false, true, true, true, 0.12f, 72, 55, 0.6f, 0.08f, 0.7f, 0.1f,
                 {1, 0, 0}, {0, 1, 0});
    world.Step(1);
    // Times are taken from the hit, because the scene's clock has already run for a frame.
    const double hitAt = world.scene().time().time;
    m->TriggerHit();
    // No frame has run since the hit, so collider and sound must have been dealt with inside
    // TriggerHit.
    EXPECT_FALSE(collider->enabled());
    EXPECT_TRUE(bolt->enabled()) << "only the node's own colliders";
    EXPECT_EQ(Pings(), 1);
    EXPECT_FLOAT_EQ(world.engine().audio().playLog().back().volume, 0.6f);

    float deepest = 0, overshoot = 0;
    double fallenAt = -1, backAt = -1;
    // Runs until the collider is back, and gives up after 120 frames, which is 2 s for a motion of
    // 0.9 s.
    for (int frame = 0; frame < 120 && backAt < 0; ++frame) {
        world.Step(1, Frame);
        const float angle = Fall(m);
        const double t = world.scene().time().time - hitAt;
        deepest = std::min(deepest, angle);
        if (fallenAt < 0 && angle <= -71.99f)
            fallenAt = t;
        // Tracked only once the plate is fully down, so that nothing before the return can count
        // as overshoot.
        if (fallenAt >= 0)
            overshoot = std::max(overshoot, angle);
        if (collider->enabled())
            backAt = t;
    }
    EXPECT_NEAR(deepest, -72, 0.01f);
    EXPECT_NEAR(fallenAt, 0.12, 1.5 * Frame);
    // 0.12 s down, 0.08 s of waiting and 0.7 s up make 0.9 s; three frames of slack are 0.05 s.
    EXPECT_NEAR(backAt, 0.9, 3 * Frame) << "not hittable until back at rest";
    // A curve that peaks near 1.12, as EaseOutBack does for 0.1, carries a 72° return about 8.7°
    // past upright.
    EXPECT_GT(overshoot, 1.0f) << "swings slightly past upright on the way back";
    EXPECT_LT(overshoot, 10.0f);
    EXPECT_NEAR(Fall(m), 0, 1e-3) << "at rest exactly";
    EXPECT_FALSE(m->IsMoving());

    // Standing again, it reacts to the next hit.
    m->TriggerHit();
    // At 0.2 s the fall (0.12) and the wait (0.08) are just over, so the plate has barely begun to
    // rise from -72.
    world.StepSeconds(0.2);
    EXPECT_LT(Fall(m), -60);
    EXPECT_EQ(Pings(), 2);
}

TEST_F(ReactiveSteelTest, HitDuringAReturnFallsAgainFromWhereThePlateIs)
{
    ReactiveSteelTargetMotion* m = Plate();
    // The collider stays on during the motion here, the setting under which a plate can be hit
    // again while it rises.
    m->Configure(Motion::FallBack, false, false, false, true, false, 0.12f, 72, 55, 0.5f, 0.08f, 0.7f, 0.1f,
                 {1, 0, 0}, {0, 1, 0});
    m->TriggerHit();
    // The return starts at 0.2 s, so at 0.3 s the plate is 0.1 s into its rise, neither flat nor
    // upright.
    world.StepSeconds(0.3);
    const float midReturn = Fall(m);
    ASSERT_GT(midReturn, -60);
    ASSERT_LT(midReturn, -5);
    m->TriggerHit();
    world.Step(1, Frame);
    EXPECT_LT(Fall(m), midReturn) << "heading down again at once";
    // With the frame before, about 0.147 s have passed since the second hit: longer than the 0.12
    // s fall, shorter than the 0.2 s at which the return begins.
    world.StepSeconds(0.13);
    EXPECT_NEAR(Fall(m), -72, 0.5f);
    world.StepSeconds(1.0);
    EXPECT_NEAR(Fall(m), 0, 1e-3);
}

TEST_F(ReactiveSteelTest, RackPlateLiesFlatForGoodAfterOneHit)
{
    ReactiveSteelTargetMotion* m = Plate(vk::math::Euler(0, 0, 10));
    // The fall-back angle is 30 on purpose, so a plate that used it would stop well short of the
    // quarter turn expected below.
    m->Configure(Motion::FallHorizontal, true, true, true, false, false, 0.12f, 30, 55, 0.5f, 0.26f, 0.58f, 0.1f,
                 {1, 0, 0}, {0, 1, 0});
    vk::RaycastHit hit;
    // The ray must find the plate before the hit; otherwise the miss at the end would prove
    // nothing.
    ASSERT_TRUE(world.engine().physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 50));
    EXPECT_EQ(hit.collider.Get(), static_cast<vk::Collider*>(collider));
    m->TriggerHit();
    EXPECT_TRUE(m->collidersDisabled);
    EXPECT_TRUE(m->hasTriggered);
    world.StepSeconds(0.3);
    EXPECT_NEAR(Fall(m), -90, 0.01f) << "a quarter turn whatever the fall-back angle";
    const vk::Quat flat = plate->transform().localRotation();

    // A later hit (say, through a script) neither moves nor rings it, and it stays unhittable.
    m->TriggerHit();
    // Two seconds exceed the configured return delay and duration together (0.84 s), so a plate
    // that wrongly stood up again would be seen.
    world.StepSeconds(2);
    EXPECT_LT(vk::math::Angle(plate->transform().localRotation(), flat), 1e-3f);
    EXPECT_EQ(Pings(), 1);
    EXPECT_FALSE(collider->enabled());
    EXPECT_FALSE(world.engine().physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 50)) << "nothing left to hit";
}

TEST_F(ReactiveSteelTest, DuelPaddleSwingsOverAndBackIgnoringHitsMidSwing)
{
    const vk::Quat rest = vk::math::Euler(0, 0, 20); // tilted: the hinge axis is the stand's, not the plate's
    ReactiveSteelTargetMotion* m = Plate(rest);
    m->Configure(Motion::SwingSideToSide, false, false, true, false, false, 0.1f, 72, 180, 0.5f, 0.26f, 0.58f,
                 0.1f, {1, 0, 0}, {0, 1, 0});

    m->TriggerHit();
    EXPECT_FLOAT_EQ(m->pendingSwingDelta, 180);
    // Three frames are 0.05 s, half the swing. The direction has to be read here, because 180°
    // either way round ends in the same pose.
    world.Step(3, Frame);
    const float midway = Swing(m);
    EXPECT_GT(midway, 20);
    EXPECT_LT(midway, 160) << "turning the positive way round";
    m->TriggerHit();
    EXPECT_EQ(Pings(), 1) << "a hit mid-swing is ignored";
    world.StepSeconds(0.2);
    // Multiplying the turn in front of the rest rotation applies it about the stand's axis; behind
    // it, the tilted plate's own axis would be used.
    EXPECT_LT(vk::math::Angle(plate->transform().localRotation(), vk::math::AngleAxis(180, {0, 1, 0}) * rest), 0.01f);
    EXPECT_FALSE(m->IsMoving());

    m->TriggerHit();
    // The sign flips with each accepted hit, so the paddle alternates between its two sides.
    EXPECT_FLOAT_EQ(m->pendingSwingDelta, -180);
    world.Step(3, Frame);
    // Going back from 180° the paddle is near 90° at half time. Carrying on the same way it would
    // be near 270°, which Swing reads as -90.
    EXPECT_GT(Swing(m), 20) << "back the way it came, not on through the far side";
    EXPECT_LT(Swing(m), 160);
    world.StepSeconds(0.2);
    EXPECT_LT(vk::math::Angle(plate->transform().localRotation(), rest), 0.01f);
    EXPECT_EQ(Pings(), 2);
}

TEST_F(ReactiveSteelTest, PaddleWithAReturnIgnoresHitsUntilBackAtRest)
{
    ReactiveSteelTargetMotion* m = Plate();
    m->Configure(Motion::SwingSideToSide, false, false, false, true, false, 0.1f, 72, 55, 0.5f, 0.2f, 0.3f, 0,
                 {1, 0, 0}, {0, 1, 0});
    m->TriggerHit();
    // 0.25 s falls into the wait, between the end of the swing at 0.1 s and the start of the
    // return at 0.3 s.
    world.StepSeconds(0.25);
    EXPECT_NEAR(Swing(m), 55, 0.01f);
    m->TriggerHit();
    // The flag flips when a hit is accepted; still true, it shows that the second hit was not.
    EXPECT_TRUE(m->swingToRight) << "waiting to return still counts as swinging";
    // That makes 0.75 s since the hit, past the 0.6 s of swing, wait and return together.
    world.StepSeconds(0.5);
    EXPECT_NEAR(Swing(m), 0, 1e-3);
    m->TriggerHit();
    EXPECT_FALSE(m->swingToRight);
    // From rest the next hit swings to the other side, so the paddle alternates even though it has
    // returned in between.
    EXPECT_FLOAT_EQ(m->pendingSwingDelta, -55);
}

TEST_F(ReactiveSteelTest, PlainPlateOnlyPings)
{
    ReactiveSteelTargetMotion* m = Plate(vk::math::Euler(5, 0, 0));
    m->Configure(Motion::None, false, false, true, false, false, 0.12f, 72, 55, 0.35f, 0.26f, 0.58f, 0.1f,
                 {1, 0, 0}, {0, 1, 0});
    const vk::Quat before = plate->transform().localRotation();
    // The second hit comes two frames later, well within the ping's 0.26 s, so the first is still
    // sounding.
    m->TriggerHit();
    world.Step(2);
    m->TriggerHit();
    world.StepSeconds(0.5);
    EXPECT_LT(vk::math::Angle(plate->transform().localRotation(), before), 1e-4f);
    EXPECT_TRUE(collider->enabled());

    const auto& log = world.engine().audio().playLog();
    ASSERT_EQ(log.size(), 2u) << "overlapping pings";
    EXPECT_EQ(log[0].clipName(), "SteelPing");
    EXPECT_EQ(log[0].sourceName(), "Plate");
    EXPECT_FLOAT_EQ(log[0].volume, 0.35f);
    EXPECT_FLOAT_EQ(log[0].spatialBlend, 1.0f) << "heard from the plate";
    std::vector<vk::AudioSource*> sources;
    plate->GetComponents(sources);
    // Two pings, one source: the second hit must reuse the component that the first one added.
    ASSERT_EQ(sources.size(), 1u) << "the source is made once";
    EXPECT_FLOAT_EQ(sources[0]->minDistance, ReactiveSteelTargetMotion::PingMinDistance);
    EXPECT_FLOAT_EQ(sources[0]->maxDistance, 64.0f);
    EXPECT_EQ(sources[0]->rolloffMode, vk::AudioRolloffMode::Logarithmic);
}

TEST_F(ReactiveSteelTest, SilentPlateMakesNoSource)
{
    ReactiveSteelTargetMotion* m = Plate();
    m->Configure(Motion::FallBack, false, false, false, false, false, 0.12f, 72, 55, 0.5f, 0.26f, 0.58f, 0.1f,
                 {1, 0, 0}, {0, 1, 0});
    m->TriggerHit();
    world.StepSeconds(0.3);
    EXPECT_TRUE(world.engine().audio().playLog().empty());
    // The source is added only for a plate that makes a sound, so a silent one carries no audio
    // component at all.
    EXPECT_EQ(plate->GetComponent<vk::AudioSource>(), nullptr);
    EXPECT_TRUE(collider->enabled()) << "colliders were never asked off";
}

TEST_F(ReactiveSteelTest, InstantMotionSetsTheEndPoseAtOnce)
{
    ReactiveSteelTargetMotion* m = Plate();
    m->Configure(Motion::FallBack, false, false, false, true, true, 0, 45, 55, 0.5f, 0.1f, 0.2f, 0, {1, 0, 0},
                 {0, 1, 0});
    m->TriggerHit();
    // Read before any frame has run: with a duration of 0 TriggerHit itself sets the end pose.
    EXPECT_NEAR(Fall(m), -45, 0.01f);
    // The plate is down already, but its return is still to come, and the collider stays off until
    // that is over.
    EXPECT_FALSE(collider->enabled());
    world.StepSeconds(0.5);
    EXPECT_NEAR(Fall(m), 0, 1e-3) << "returned after its delay";
    EXPECT_TRUE(collider->enabled());

    // Without a return, colliders that were only off for the motion come straight back.
    m->returnToRest = false;
    m->TriggerHit();
    EXPECT_NEAR(Fall(m), -45, 0.01f);
    EXPECT_TRUE(collider->enabled());
}

TEST_F(ReactiveSteelTest, DisablingTheComponentStopsTheMotionWhereItIs)
{
    ReactiveSteelTargetMotion* m = Plate();
    m->Configure(Motion::FallBack, false, false, false, false, false, 0.5f, 72, 55, 0.5f, 0.26f, 0.58f, 0.1f,
                 {1, 0, 0}, {0, 1, 0});
    m->TriggerHit();
    // 0.2 s into a fall of 0.5 s, so the plate is caught between its two end poses.
    world.StepSeconds(0.2);
    m->SetEnabled(false);
    const float stopped = Fall(m);
    world.StepSeconds(0.5);
    // It neither finishes the fall nor goes back to rest.
    EXPECT_FLOAT_EQ(Fall(m), stopped);
    EXPECT_FALSE(m->IsMoving());
}

TEST_F(ReactiveSteelTest, PingClipIsTheSharedSynthesisedRing)
{
    const vk::AudioClipPtr clip = ReactiveSteelTargetMotion::GetSteelPingClip();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "SteelPing");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 44100);
    // 0.26 s at 44100 samples a second are 11466 samples.
    EXPECT_EQ(clip->samples(), 11466);
    EXPECT_EQ(clip->data().samples.front(), 0.0f);
    // The same pointer must come back, so all plates share one clip.
    EXPECT_EQ(ReactiveSteelTargetMotion::GetSteelPingClip(), clip) << "built once";
}

class ReactiveSteelSpinnerTest : public ::testing::Test {
protected:
    vk::test::TestWorld world;
};

TEST_F(ReactiveSteelSpinnerTest, TexasStarTurnsAtItsRateAndStopsWhilePaused)
{
    const vk::Vec3 hub{0, 1.5f, 15};
    vk::SceneObject* star = world.scene().CreateObject("Star");
    star->transform().SetPosition(hub);
    vk::SceneObject* arm = world.scene().CreateObject("Arm", &star->transform());
    arm->transform().SetLocalPosition({0, 0.5f, 0});
    vk::SceneObject* driver = world.scene().CreateObject("Driver");
    auto* spinner = driver->AddComponent<ReactiveSteelSpinner>();
    // The spinner sits on an object of its own and turns the one it is given. The axis comes in
    // with length 2 and is normalised.
    spinner->Configure(star, -12, {0, 0, -2}, hub);
    EXPECT_EQ(spinner->worldAxis, vk::Vec3(0, 0, -1));

    const double start = world.scene().time().time;
    world.StepSeconds(10, 0.02f);
    // The time really run is measured, because one frame more or less matters: at 12° a second a
    // 0.02 s frame turns the star by 0.24°, beyond the 0.05° allowed.
    const float elapsed = static_cast<float>(world.scene().time().time - start);
    ASSERT_NEAR(elapsed, 10, 0.03);
    const vk::Quat expected = vk::math::AngleAxis(-12 * elapsed, {0, 0, -1}); // 120° in 10 s
    EXPECT_LT(vk::math::Angle(star->transform().rotation(), expected), 0.05f);
    EXPECT_NEAR(glm::distance(star->transform().position(), hub), 0, 1e-4) << "turns about its own hub";
    // The arm is a child half a unit above the hub, so it has to be carried round with the star.
    const vk::Vec3 armTip = hub + expected * vk::Vec3(0, 0.5f, 0);
    EXPECT_NEAR(glm::distance(arm->transform().position(), armTip), 0, 1e-3);

    const vk::Quat held = star->transform().rotation();
    // With the time scale at 0 frames still run, but a turn driven by scaled time gets no time to
    // advance.
    world.scene().time().timeScale = 0;
    world.Step(120);
    EXPECT_LT(vk::math::Angle(star->transform().rotation(), held), 1e-4f);
}

TEST_F(ReactiveSteelSpinnerTest, OffCentrePivotCarriesTheNodeRoundAndTheDefaultsApply)
{
    vk::SceneObject* rack = world.scene().CreateObject("Rack");
    rack->transform().SetPosition({1, 0, 0});
    auto* spinner = rack->AddComponent<ReactiveSteelSpinner>();
    // With no target given, the spinner turns its own object. The pivot is the world origin, one
    // unit from the rack.
    spinner->Configure(nullptr, 90, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(spinner->worldAxis, vk::Vec3(0, 1, 0)) << "degenerate axis: world up";
    // 50 frames of 0.02 s are one second, a quarter turn at 90° a second, which takes the rack
    // from (1, 0, 0) to (0, 0, -1).
    world.Step(50, 0.02f);
    const vk::Vec3 expected = vk::math::AngleAxis(90, {0, 1, 0}) * vk::Vec3(1, 0, 0);
    EXPECT_NEAR(glm::distance(rack->transform().position(), expected), 0, 1e-3);

    // Without a world pivot it turns in place; a rate of (almost) nothing leaves it alone.
    spinner->useWorldPivot = false;
    const vk::Vec3 at = rack->transform().position();
    world.StepSeconds(1, 0.02f);
    EXPECT_NEAR(glm::distance(rack->transform().position(), at), 0, 1e-4);
    spinner->degreesPerSecond = 0.0005f;
    const vk::Quat still = rack->transform().rotation();
    world.StepSeconds(1, 0.02f);
    // Compared exactly: below a small rate no turn may be applied, not even one too small to see.
    EXPECT_EQ(rack->transform().rotation(), still);
}

} // namespace
} // namespace velkaro
