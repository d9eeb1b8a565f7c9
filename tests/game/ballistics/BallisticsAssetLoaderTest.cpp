/*
 * Checks how ballistics JSON becomes projectile, environment and simulation settings. The first
 * test parses inline strings that mix good, mistyped and out-of-range members, and compares both
 * the resulting values and the log lines. The second loads assets by resource path inside a
 * TestWorld and requires that nothing is logged, not even for the asset that does not exist.
 */
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "ballistics/BallisticsAssetLoader.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

TEST(BallisticsAssetLoaderTest, MissingMembersKeepDefaultsAndBadTypesAreLogged)
{
    vk::test::LogCapture log;
    // A mistyped member is logged and keeps its default while the rest still parses: "fast" leaves
    // 0.151 and the two-element Direction leaves the zero vector. The mass of -2 is a valid
    // number, so it is read first and then clamped to 0 without a type message.
    const auto p = BallisticsAssetLoader::ParseProjectile(
        R"({"projectile": {"MuzzleVelocity": 300, "BallisticCoefficient": "fast", "Direction": [0, 1], "ProjectileMass": -2}})",
        "Test/P");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->projectile.MuzzleVelocity, 300);
    EXPECT_EQ(p->projectile.BallisticCoefficient, 0.151f);
    EXPECT_EQ(p->projectile.Direction, vk::Vec3(0));
    EXPECT_EQ(p->projectile.ProjectileMass, 0) << "validated";
    EXPECT_EQ(log.Count("[BallisticsAssets] Test/P: BallisticCoefficient is not a number"), 1);
    EXPECT_EQ(log.Count("Test/P: Direction is not a vector"), 1);

    const auto e = BallisticsAssetLoader::ParseEnvironment(R"({"environment": {"Temperature": 30, "Gravity": -9.81}})", "Test/E");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->environment.Gravity, -9.81f);
    // At 30 degrees this is about 349.0, well away from the default 340.2, so it passes only if
    // derived values are recomputed after the members are read.
    EXPECT_NEAR(e->environment.SpeedOfSound, 331.3f * std::sqrt(1 + 30 / 273.15f), 1e-3f) << "recalculated";

    const auto c = BallisticsAssetLoader::ParseSimulationConfig(
        R"({"simulationConfig": {"UpdateFrequency": "OnFixedUpdate", "MaxSimulationDistance": 1e12}})", "Test/C");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->simulationConfig.UpdateFrequency, SimUpdateFrequency::OnFixedUpdate);
    // 1e12 does not fit a 32-bit int; the distance must saturate at the type's maximum rather than
    // wrap or fall back to 1000.
    EXPECT_EQ(c->simulationConfig.MaxSimulationDistance, 2147483647);
    EXPECT_EQ(c->simulationConfig.CustomUpdateFrequency, 0.01f);

    const auto empty = BallisticsAssetLoader::ParseSimulationConfig(R"({"simulationConfig": 5})", "Test/C2");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->simulationConfig.MaxSimulationDistance, 1000);
    EXPECT_EQ(log.Count("Test/C2: simulationConfig is not an object"), 1);

    // Text that is not JSON yields no object at all, unlike the mistyped section above, which
    // yields one filled with defaults.
    EXPECT_FALSE(BallisticsAssetLoader::ParseProjectile("{not json", "Test/Broken"));
    EXPECT_EQ(log.Count("[BallisticsAssets] Test/Broken is not a JSON object."), 1);
}

TEST(BallisticsAssetLoaderTest, ShippedAssetsLoadAndMissingOnesAreAbsent)
{
    vk::test::TestWorld world;
    // Capture begins after the world exists, so lines logged while the engine starts do not count
    // against the empty check at the end.
    vk::test::LogCapture log;
    const auto acp = BallisticsAssetLoader::LoadProjectile("Ballistics/Projectile_45ACP");
    ASSERT_TRUE(acp);
    EXPECT_NEAR(acp->projectile.BallisticCoefficient, 1.506f, 0.001f);
    EXPECT_NEAR(acp->projectile.ProjectileMass, 0.0149f, 1e-6f);
    const auto nine = BallisticsAssetLoader::LoadProjectile("Ballistics/Projectile_9mm");
    ASSERT_TRUE(nine);
    EXPECT_NEAR(nine->projectile.BallisticCoefficient, 1.528f, 0.001f);
    const auto air = BallisticsAssetLoader::LoadEnvironment("Ballistics/Environment_Earth_StandardDry");
    ASSERT_TRUE(air);
    EXPECT_NEAR(air->environment.AirDensity, 1.2250f, 1e-4f);
    const auto stepping = BallisticsAssetLoader::LoadSimulationConfig("Ballistics/SimulationConfig");
    ASSERT_TRUE(stepping);
    EXPECT_EQ(stepping->simulationConfig.UpdateFrequency, SimUpdateFrequency::CustomTiming);
    EXPECT_FALSE(BallisticsAssetLoader::LoadProjectile("Ballistics/Nothing"));
    EXPECT_TRUE(log.lines.empty());
}

} // namespace
} // namespace velkaro
