/*
 * Runs BallisticsProjectile as a component in a stepped world. Launch builds an object with its
 * three assets and connects both callbacks to the fixture's vectors; a test then calls Simulate,
 * steps the world and reads what was recorded. Simulate reports a first step at once with no time
 * elapsed, later steps follow the chosen pace, and a single completion ends the flight.
 */
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "ballistics/BallisticsProjectile.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <vector>

namespace velkaro {
namespace {

class BallisticsProjectileTest : public ::testing::Test {
protected:
    // Prepares a flight but does not start it, so a test can still change or remove assets before
    // calling Simulate. All flights of a test record into the same two vectors.
    BallisticsProjectile* Launch(SimUpdateFrequency pace, float period = 0.01f, int maxDistance = 100)
    {
        vk::SceneObject* o = world.scene().CreateObject("BallisticsShot");
        auto* flight = o->AddComponent<BallisticsProjectile>();
        flight->projectileSO = std::make_shared<ProjectileSO>();
        flight->projectileSO->projectile = Projectile({0, 1, 0}, {0, 0, 1}, 260, 0.14f, 1.04e-4f, 0.0149f);
        flight->environmentSO = std::make_shared<EnvironmentSO>();
        flight->simulationStateSO = std::make_shared<SimulationConfigSO>();
        flight->simulationStateSO->simulationConfig = SimulationConfig(maxDistance, pace, period);
        flight->onBallisticsComplete.Add([this](const BallisticsHitData& d) { results.push_back(d); });
        flight->onBallisticsUpdate.Add([this](const Kinematics& k) { steps.push_back(k); });
        return flight;
    }

    vk::test::TestWorld world;
    std::vector<BallisticsHitData> results;
    std::vector<Kinematics> steps;
};

TEST_F(BallisticsProjectileTest, AHitOnABoxIsReportedOnceWithItsDistance)
{
    vk::SceneObject* wall = world.scene().CreateObject("Wall");
    wall->transform().SetPosition({0, 1, 10});
    // The box is 0.1 thick and centred at 10, which puts its near face at 9.95.
    wall->AddComponent<vk::BoxCollider>()->SetSize({2, 2, 0.1f});
    BallisticsProjectile* flight = Launch(SimUpdateFrequency::CustomTiming);
    flight->Simulate();
    ASSERT_EQ(steps.size(), 1u) << "the first step runs at once";
    EXPECT_EQ(steps[0].Position, vk::Vec3(0, 1, 0)) << "with dt = 0 it stays at the muzzle";
    EXPECT_TRUE(results.empty());

    world.StepSeconds(1.0);
    ASSERT_EQ(results.size(), 1u);
    const BallisticsHitData& hit = results[0];
    EXPECT_TRUE(hit.DidHit);
    EXPECT_EQ(hit.HitInfo.collider->gameObject()->name(), "Wall");
    EXPECT_NEAR(hit.HitInfo.distance, 9.95f, 0.01f);
    EXPECT_NEAR(hit.HitInfo.point.z, 9.95f, 1e-3f);
    // Covering 9.95 at a steady 260 takes about 0.038 s and drag only lengthens that, so the time
    // must exceed 0.03.
    EXPECT_GT(hit.Details.TimeInFlight, 0.03f);
    EXPECT_LT(hit.Details.SpeedAtImpact, 260);
    EXPECT_FALSE(flight->IsSimulating());
    // Stepping on after the hit shows that the completion does not fire again.
    world.StepSeconds(0.5);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(BallisticsProjectileTest, EachPaceStepsAtItsOwnRate)
{
    struct Case {
        SimUpdateFrequency pace;
        float period;
        size_t stepsAfterHalfASecond; // at 60 frames per second, 0.02 s fixed steps
    };
    // Thirty frames make half a second, and the immediate first step adds one: 30 + 1 per frame,
    // 0.5 / 0.02 + 1 = 26 on fixed updates, 0.5 / 0.1 + 1 = 6 with custom timing. The value 7 is
    // no known pace and must behave like fixed updates.
    const Case cases[] = {
        {SimUpdateFrequency::OnEveryFrame, 0, 31},
        {SimUpdateFrequency::OnFixedUpdate, 0, 26},
        {SimUpdateFrequency::CustomTiming, 0.1f, 6},
        {static_cast<SimUpdateFrequency>(7), 0, 26},
    };
    for (const Case& c : cases) {
        steps.clear();
        // At 260 the bullet covers at most 130 in half a second, so a limit of 1000 keeps the
        // flight from ending while its steps are counted.
        BallisticsProjectile* flight = Launch(c.pace, c.period, 1000);
        flight->Simulate();
        world.Step(30);
        // One step of slack absorbs rounding where a step falls right at the end of the half
        // second.
        EXPECT_NEAR(static_cast<double>(steps.size()), static_cast<double>(c.stepsAfterHalfASecond), 1.0)
            << "pace " << static_cast<int>(c.pace);
        // A flight left alive would go on adding to the shared steps during the next case.
        // Anything recorded in the extra frame is cleared at the top of the loop.
        world.scene().Destroy(flight->gameObject());
        world.Step();
    }
}

TEST_F(BallisticsProjectileTest, AMissEndsAtTheMaximumDistanceAndPauseHoldsTheBullet)
{
    BallisticsProjectile* flight = Launch(SimUpdateFrequency::OnEveryFrame, 0, 50);
    flight->Simulate();
    world.Step(5);
    // With the time scale at 0, frames still run and updates still arrive, but each covers no
    // time: the step count grows while the position stays the same.
    world.scene().time().timeScale = 0;
    const size_t before = steps.size();
    const vk::Vec3 at = steps.back().Position;
    world.Step(10);
    EXPECT_EQ(steps.back().Position, at) << "no game time, no motion";
    EXPECT_GT(steps.size(), before);
    // StepSeconds waits for game time to pass, so the scale must be back at 1 first; at 0 its loop
    // would not end.
    world.scene().time().timeScale = 1;
    world.StepSeconds(2.0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].DidHit);
    ASSERT_TRUE(results[0].Projectile);
    EXPECT_GE(glm::length(steps.back().Position - vk::Vec3(0, 1, 0)), 50);
}

TEST_F(BallisticsProjectileTest, MissingAssetsEndTheFlightAtOnce)
{
    vk::test::LogCapture log;
    BallisticsProjectile* flight = Launch(SimUpdateFrequency::CustomTiming);
    // One asset is missing at a time and is put back before the next is removed, so each message
    // belongs to one cause. Reusing the same flight also shows that a failed start does not block
    // a later one.
    flight->environmentSO.reset();
    flight->Simulate();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].DidHit);
    // A flight that never ran reports no projectile, although one was assigned here. A miss does
    // carry it, which lets a listener tell the two apart.
    EXPECT_FALSE(results[0].Projectile);
    EXPECT_EQ(log.Count("[Ballistics] Environment cannot be null. Prediction will not run."), 1);

    flight->environmentSO = std::make_shared<EnvironmentSO>();
    flight->projectileSO.reset();
    flight->Simulate();
    EXPECT_EQ(log.Count("[Ballistics] Projectile cannot be null. Prediction will not run."), 1);
    flight->projectileSO = std::make_shared<ProjectileSO>();
    flight->simulationStateSO.reset();
    flight->Simulate();
    EXPECT_EQ(log.Count("[Ballistics] Simulation State cannot be null. Prediction will not run"), 1);
    EXPECT_EQ(results.size(), 3u);
    EXPECT_TRUE(steps.empty());
}

TEST_F(BallisticsProjectileTest, ABulletWithoutDragDataStillEnds)
{
    vk::test::LogCapture log;
    BallisticsProjectile* flight = Launch(SimUpdateFrequency::CustomTiming, 0.01f, 30);
    flight->projectileSO->projectile.BallisticCoefficient = 0;
    flight->Simulate();
    world.StepSeconds(1.0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].DidHit);
    EXPECT_TRUE(std::isfinite(steps.back().Position.z));
    // The warning belongs to the flight, not to the step, so it appears once however many steps
    // run.
    EXPECT_EQ(log.Count("flies without drag"), 1);
}

} // namespace
} // namespace velkaro
