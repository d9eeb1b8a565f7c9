/*
 * Exercises the ballistics core from the bottom up: drag lookup and acceleration, one integration
 * step, environment and projectile values, then whole flights from Predict. The flight tests share
 * a fixture whose bullet, air and stepping are passed by pointer along with a scene; Predict
 * finishes the flight within the call, so no frames are stepped. A flight ends on a hit, at the
 * distance limit or at a time limit, and degenerate input must end it too. The last test loads
 * shipped assets, predicts, and compares a RangeCard with reference figures.
 */
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "ballistics/BallisticsAssetLoader.h"
#include "ballistics/BallisticsCore.h"
#include "ballistics/DragReferenceTables.h"
#include "ballistics/RangeCard.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velkaro {
namespace {

TEST(BallisticsDragTest, MachKeysRoundHalfToEvenAndEndAtMachFive)
{
    struct Case {
        float mach;
        float cd;
    };
    // The key is the Mach number times 100, rounded to an integer with halves going to the even
    // neighbour. 5.004 becomes 500, the last key in the table, while 5.006 becomes 501 and gives
    // 0, as negative, NaN and infinite input must.
    const Case cases[] = {
        {0.995f, 0.3803f},  // 99.5 -> 100
        {0.705f, 0.1202f},  // 70.5 -> 70
        {0.984f, 0.2993f},  // 98.4 -> 98
        {0.725f, 0.1202f},  // 72.5 -> 72, still the Mach 0.70 value
        {0.735f, 0.1207f},  // 73.5 -> 74, the Mach 0.725 value
        {0.76f, 0.1215f},
        {1.02f, 0.3803f},
        {1.49f, 0.3580f},
        {0.0f, 0.1198f},
        {5.004f, 0.1618f},
        {5.006f, 0.0f},
        {-0.01f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
    };
    // Exact comparison works because keys between two entries repeat the lower entry instead of
    // interpolating: 0.995 and 1.02 both give 0.3803.
    for (const Case& c : cases)
        EXPECT_EQ(BallisticsCore::GetReferenceDrag(c.mach), c.cd) << "Mach " << c.mach;
    EXPECT_EQ(DragReferenceTables::G7(501), 0.0f);
    // Keys 0 to 500 need 501 entries, which makes 501 the first key past the end.
    EXPECT_EQ(DragReferenceTables::g7.size(), 501u);
}

TEST(BallisticsDragTest, DecelerationOfTheReferenceBullet)
{
    const Environment air;
    const vk::Vec3 a = BallisticsCore::SolveAccelerationFromDrag({0, 0, 260}, 0.14f, air.AirDensity, 0.0149f, 1.04e-4f,
                                                                 air.SpeedOfSound);
    // 260 / 340.2 is Mach 0.764, key 76, hence the 0.1215. The numerator is about 2.982 and the
    // denominator 0.004172, which gives roughly 714.8; the sign is negative because drag opposes
    // the velocity.
    EXPECT_NEAR(a.z, -1.225 * 260 * 260 * 1.04e-4 * 2.85 * 0.1215 / (2 * 0.14 * 0.0149), 0.01);
    EXPECT_NEAR(a.z, -715, 1);
    EXPECT_EQ(a.x, 0);
    // A bullet at rest has no direction to oppose, so the result must be an exact zero vector and
    // not NaN.
    EXPECT_EQ(BallisticsCore::SolveAccelerationFromDrag({0, 0, 0}, 0.14f, 1.225f, 0.0149f, 1e-4f, 340), vk::Vec3(0));
    // Without a coefficient or mass there is no drag rather than an infinite one.
    EXPECT_EQ(BallisticsCore::SolveAccelerationFromDrag({0, 0, 260}, 0, 1.225f, 0.0149f, 1e-4f, 340), vk::Vec3(0));
    EXPECT_EQ(BallisticsCore::SolveAccelerationFromDrag({0, 0, 260}, 0.14f, 1.225f, 0, 1e-4f, 340), vk::Vec3(0));
}

TEST(BallisticsDragTest, OneStepUsesTheAccelerationAtItsStart)
{
    Projectile p({0, 1, 0}, {0, 0, 1}, 260, 0.14f, 1.04e-4f, 0.0149f);
    const Environment air;
    const Kinematics start(p);
    // A zero step must hand back position and velocity unchanged, bit for bit.
    // BallisticsProjectileTest expects the same of the first step of a flight.
    const Kinematics same = BallisticsCore::ResolveKinematicsUpdate(p, start, air, 0);
    EXPECT_EQ(same.Position, start.Position);
    EXPECT_EQ(same.Velocity, start.Velocity);
    const Kinematics next = BallisticsCore::ResolveKinematicsUpdate(p, start, air, 0.01f);
    // The result carries the acceleration applied over the step, taken from the velocity at its
    // start. With a.z near -715 the bullet covers 2.6 - 0.036 = 2.564 and slows from 260 to about
    // 252.85.
    const vk::Vec3 a = next.Acceleration;
    // The launch is horizontal, so drag has no vertical part and gravity alone remains.
    EXPECT_NEAR(a.y, -9.807f, 1e-5f);
    EXPECT_NEAR(next.Position.z, 260 * 0.01f + 0.5f * a.z * 1e-4f, 1e-5f);
    EXPECT_NEAR(next.Position.y, 1 - 0.5f * 9.807f * 1e-4f, 1e-6f);
    EXPECT_NEAR(next.Velocity.z, 260 + a.z * 0.01f, 1e-4f);
}

TEST(BallisticsEnvironmentTest, StandardAirAndClamping)
{
    const Environment standard(15, 0, 1);
    EXPECT_NEAR(standard.AirDensity, 1.2250f, 5e-5f);
    EXPECT_NEAR(standard.SpeedOfSound, 340.28f, 0.01f);
    EXPECT_NEAR(standard.AirPressurePascals(), 101325, 0.01f);

    const Environment defaults;
    // The default keeps its stored 340.2, whereas 15 degrees through the three-argument
    // constructor gives 331.3 * sqrt(1 + 15 / 273.15) = 340.28. Recalculating in the default
    // constructor would fail this exact comparison.
    EXPECT_EQ(defaults.SpeedOfSound, 340.2f) << "the default constructor does not recalculate";
    EXPECT_EQ(defaults.GravityV3(), vk::Vec3(0, -9.807f, 0));

    // Each argument lies outside its range and must land on the nearest limit: absolute zero, 100
    // percent humidity and no pressure.
    const Environment clamped(-400, 150, -1);
    EXPECT_EQ(clamped.Temperature, -273.15f);
    EXPECT_EQ(clamped.RelativeHumidity, 100);
    EXPECT_EQ(clamped.AirPressureAtmospheres, 0);

    // Humid air is lighter than dry air at the same pressure.
    EXPECT_LT(Environment(30, 80, 1).AirDensity, Environment(30, 0, 1).AirDensity);
    // The result is in hectopascals; saturated water vapour at 20 degrees Celsius is about 2.34
    // kPa.
    EXPECT_NEAR(Environment::CalculateSaturationVaporPressure(20), 23.38f, 0.01f);
}

TEST(BallisticsEnvironmentTest, ProjectileAndConfigClampTheirValues)
{
    Projectile p({0, 0, 0}, {0, 0, 1}, -5, -1, -1, -1);
    EXPECT_EQ(p.MuzzleVelocity, 0);
    EXPECT_EQ(p.BallisticCoefficient, 0);
    EXPECT_EQ(p.ProjectileMass, 0);
    const Projectile q({0, 0, 0}, {0, 0, 1}, 260, 0.14f, 1.04e-4f, 0.0149f);
    EXPECT_NEAR(q.InitialKineticEnergy, 0.5f * 0.0149f * 260 * 260, 1e-3f);
    // The projectile above is clamped by its constructor alone. The config is checked after an
    // explicit Validate(), so this test does not show what its constructor does with negative
    // values.
    SimulationConfig c(-5, SimUpdateFrequency::OnEveryFrame, -1);
    c.Validate();
    EXPECT_EQ(c.MaxSimulationDistance, 0);
    EXPECT_EQ(c.CustomUpdateFrequency, 0);
    const Details d(0.0149f, {0, 3, 4}, 0.5f);
    // The velocity (0, 3, 4) has length 5, so the impact energy is 0.5 * 0.0149 * 25 = 0.186.
    EXPECT_EQ(d.SpeedAtImpact, 5);
    EXPECT_NEAR(d.KineticEnergyAtImpact, 0.5f * 0.0149f * 25, 1e-6f);
}

// Inputs for the flight tests: a bullet leaving height 1 along +z, stepped every 0.01 s up to a
// distance of 100. GoogleTest builds a new fixture for each test, so a wall placed in one scene
// does not reach the next.
class BallisticsPredictTest : public ::testing::Test {
protected:
    vk::test::TestWorld world;
    Projectile bullet{{0, 1, 0}, {0, 0, 1}, 260, 0.14f, 1.04e-4f, 0.0149f};
    Environment air;
    SimulationConfig config{100, SimUpdateFrequency::CustomTiming, 0.01f};
};

TEST_F(BallisticsPredictTest, WithoutAHitItEndsAtTheMaximumDistance)
{
    const auto prediction = BallisticsCore::Predict(&bullet, &air, &config, world.scene());
    ASSERT_TRUE(prediction);
    EXPECT_FALSE(prediction->HitData.DidHit);
    ASSERT_TRUE(prediction->HitData.Projectile);
    ASSERT_GE(prediction->States.size(), 2u);
    const auto& states = prediction->States;
    // The state that crosses the limit is kept and ends the list, so the last one lies at or past
    // 100 and the one before it falls short. Distance is measured in a straight line from the
    // origin, drop included.
    EXPECT_GE(glm::length(states.back().Position - bullet.Origin), 100);
    EXPECT_LT(glm::length(states[states.size() - 2].Position - bullet.Origin), 100);
    EXPECT_LT(states.back().Position.y, 1) << "gravity";
}

TEST_F(BallisticsPredictTest, AHitEndsItWithTheDistanceFromTheOrigin)
{
    vk::SceneObject* wall = world.scene().CreateObject("Wall");
    // The box is 0.02 thick and centred at 22.86, so the face the bullet meets is at 22.85.
    wall->transform().SetPosition({0, 1, 22.86f});
    wall->AddComponent<vk::BoxCollider>()->SetSize({2, 2, 0.02f});
    const auto prediction = BallisticsCore::Predict(&bullet, &air, &config, world.scene());
    ASSERT_TRUE(prediction && prediction->HitData.DidHit);
    const BallisticsHitData& hit = prediction->HitData;
    EXPECT_EQ(hit.HitInfo.collider->gameObject()->name(), "Wall");
    EXPECT_NEAR(hit.HitInfo.distance, 22.85f, 0.01f);
    // The states listed stop short of the wall; the step that reached it is counted in the time.
    ASSERT_FALSE(prediction->States.empty());
    EXPECT_LT(prediction->States.back().Position.z, 22.85f);
    // States holds one entry per completed step and not the muzzle, so the hit happens in step
    // size() + 1. Nine listed states would mean a flight time of 0.10.
    EXPECT_NEAR(hit.Details.TimeInFlight, 0.01f * (prediction->States.size() + 1), 1e-5f);
    EXPECT_LT(hit.Details.SpeedAtImpact, 260);
}

TEST_F(BallisticsPredictTest, MissingInputsAreLoggedAndGiveNothing)
{
    vk::test::LogCapture log;
    EXPECT_FALSE(BallisticsCore::Predict(nullptr, &air, &config, world.scene()));
    EXPECT_FALSE(BallisticsCore::Predict(&bullet, nullptr, &config, world.scene()));
    EXPECT_FALSE(BallisticsCore::Predict(&bullet, &air, nullptr, world.scene()));
    EXPECT_EQ(log.Count("[Ballistics] Projectile cannot be null. Prediction will not run."), 1);
    EXPECT_EQ(log.Count("[Ballistics] Environment cannot be null. Prediction will not run."), 1);
    EXPECT_EQ(log.Count("[Ballistics] Simulation State cannot be null. Prediction will not run"), 1);
}

TEST_F(BallisticsPredictTest, DegenerateInputsStillEnd)
{
    vk::test::LogCapture log;
    struct Case {
        const char* what;
        Projectile projectile;
        Environment environment;
        SimulationConfig config;
    };
    // Without gravity, a bullet that has no speed or no direction never moves, so the distance
    // limit cannot end its flight and the time limit has to.
    Environment still;
    still.Gravity = 0;
    const Case cases[] = {
        {"zero step", bullet, air, {100, SimUpdateFrequency::CustomTiming, 0}},
        {"negative step", bullet, air, {100, SimUpdateFrequency::CustomTiming, -1}},
        {"zero coefficient", {{0, 1, 0}, {0, 0, 1}, 260, 0, 1.04e-4f, 0.0149f}, air, config},
        {"zero mass", {{0, 1, 0}, {0, 0, 1}, 260, 0.14f, 1.04e-4f, 0}, air, config},
        {"never leaves its start", {{0, 1, 0}, {0, 0, 1}, 0, 0.14f, 1.04e-4f, 0.0149f}, still, config},
        {"no direction", {{0, 1, 0}, {0, 0, 0}, 260, 0.14f, 1.04e-4f, 0.0149f}, still, config},
        {"not a number", {{0, 1, 0}, {std::nanf(""), 0, 1}, 260, 0.14f, 1.04e-4f, 0.0149f}, air, config},
    };
    for (const Case& c : cases) {
        const auto prediction = BallisticsCore::Predict(&c.projectile, &c.environment, &c.config, world.scene());
        ASSERT_TRUE(prediction) << c.what;
        EXPECT_FALSE(prediction->HitData.DidHit) << c.what;
        const float dt = BallisticsCore::PredictionStep(c.config, 0.02f);
        // The bound uses the step from PredictionStep and not the raw period, which two cases set
        // to 0 and -1. It allows as many states as the longest flight has steps, plus two for
        // rounding and the closing state.
        EXPECT_LE(prediction->States.size(), static_cast<size_t>(BallisticsCore::MaxFlightSeconds / dt) + 2) << c.what;
    }
    // Expected messages by case: no drag for the zero coefficient and the zero mass, the time
    // limit for the two that stay at the muzzle, and not finite for the NaN direction. A warning
    // repeated on each step would break these counts.
    EXPECT_EQ(log.Count("flies without drag"), 2);
    EXPECT_EQ(log.Count("longest flight time"), 2);
    EXPECT_EQ(log.Count("not finite"), 1);
}

// Published G7 point-mass figures, sea-level standard air, flat fire from the muzzle height.
TEST_F(BallisticsPredictTest, ShippedBulletsFlyLikeTheRealRounds)
{
    struct Reference {
        const char* asset;
        float muzzle;
        float drop25, drop50; // cm at 25 and 50 yd
        float speed25, speed50;
    };
    const Reference rounds[] = {
        {"Ballistics/Projectile_45ACP", 255, 4.0f, 16.2f, 249.4f, 243.9f},
        {"Ballistics/Projectile_9mm", 360, 2.1f, 8.8f, 331.0f, 315.8f},
    };
    const auto environment = BallisticsAssetLoader::LoadEnvironment("Ballistics/Environment_Earth_StandardDry");
    const auto stepping = BallisticsAssetLoader::LoadSimulationConfig("Ballistics/SimulationConfig");
    ASSERT_TRUE(environment && stepping);
    for (const Reference& r : rounds) {
        const auto asset = BallisticsAssetLoader::LoadProjectile(r.asset);
        ASSERT_TRUE(asset) << r.asset;
        Projectile p = asset->projectile;
        // Drop and speed both follow from the muzzle velocity, so a changed asset shows up here
        // before the flight figures drift.
        EXPECT_EQ(p.MuzzleVelocity, r.muzzle) << r.asset;
        const auto prediction =
            BallisticsCore::Predict(&p, &environment->environment, &stepping->simulationConfig, world.scene());
        ASSERT_TRUE(prediction);
        // Rows every 25 yards up to 50 make three: 0, 25 and 50, so indices 1 and 2 are compared
        // below. The period passed matches the step Predict used as long as the asset keeps
        // CustomTiming, which BallisticsAssetLoaderTest checks.
        const auto card = RangeCard::Build(*prediction, p, stepping->simulationConfig.CustomUpdateFrequency, 25, 50);
        ASSERT_EQ(card.size(), 3u);
        // The tolerance is 2 percent of each reference figure, so a drop of 16.2 cm may be off by
        // about 0.32 cm.
        EXPECT_NEAR(card[1].dropCentimeters, r.drop25, 0.02f * r.drop25) << r.asset;
        EXPECT_NEAR(card[2].dropCentimeters, r.drop50, 0.02f * r.drop50) << r.asset;
        EXPECT_NEAR(card[1].speed, r.speed25, 0.02f * r.speed25) << r.asset;
        EXPECT_NEAR(card[2].speed, r.speed50, 0.02f * r.speed50) << r.asset;
    }
}

} // namespace
} // namespace velkaro
