/*
 * Drops a small physical casing on a floor and reads the audio play log to check that its landing
 * is heard once. CasingImpactAudio takes a clip, a volume and a pitch range through Configure,
 * waits for the casing to land, and plays through the casing's own source or one it adds. Time has
 * to be stepped far enough for the fall before the log is read.
 */
#include "engine/audio/AudioTestClips.h"
#include "support/TestWorld.h"

#include "Weapons/CasingImpactAudio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

class CasingImpactAudioTest : public ::testing::Test {
protected:
    CasingImpactAudioTest()
    {
        vk::SceneObject* floor = world.scene().CreateObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        // The box is 1 high and centred at -0.5, so the floor's top is at y = 0 and a casing's
        // starting height is its drop.
        floor->AddComponent<vk::BoxCollider>()->SetSize({20, 1, 20});
    }

    // A spent case as the weapon view throws it: a small box with a body, falling from `height`.
    CasingImpactAudio* Casing(float height)
    {
        vk::SceneObject* o = world.scene().CreateObject("Casing");
        o->transform().SetPosition({0, height, 0});
        o->AddComponent<vk::BoxCollider>()->SetSize({0.012f, 0.012f, 0.023f});
        body = o->AddComponent<vk::Rigidbody>();
        body->SetMass(0.006f);
        // From 1 m the case arrives at about 4.4 m/s and covers its own 12 mm in under 3 ms;
        // continuous detection catches the contact between physics steps.
        body->SetCollisionDetectionMode(vk::CollisionDetectionMode::ContinuousDynamic);
        auto* impact = o->AddComponent<CasingImpactAudio>();
        impact->SetRandomSource(&random);
        return impact;
    }

    int Impacts()
    {
        int n = 0;
        for (const auto& r : world.engine().audio().playLog())
            n += r.clipName() == "brass";
        return n;
    }

    vk::test::TestWorld world;
    vk::Random random{3};
    vk::Rigidbody* body = nullptr;
    const vk::AudioClipPtr brass = vk::test::SineClip("brass", 0.1f);
};

TEST_F(CasingImpactAudioTest, FirstLandingPlaysOnceAndLaterBouncesAreSilent)
{
    CasingImpactAudio* impact = Casing(1.0f);
    impact->Configure(brass, 0.4f, 0.8f, 1.2f);
    // A fall of 1 m takes about 0.45 s: at 0.3 s the case is still up, at 0.8 s it has landed.
    world.StepSeconds(0.3);
    EXPECT_EQ(Impacts(), 0) << "still in the air";
    world.StepSeconds(0.5);
    ASSERT_EQ(Impacts(), 1) << "landed on the floor";
    EXPECT_TRUE(impact->hasPlayed);

    const auto& played = world.engine().audio().playLog().back();
    EXPECT_EQ(played.sourceName(), "Casing");
    EXPECT_FLOAT_EQ(played.volume, 0.4f);
    EXPECT_FLOAT_EQ(played.spatialBlend, CasingImpactAudio::AddedSourceSpatialBlend);
    EXPECT_GE(played.pitch, 0.8f);
    EXPECT_LE(played.pitch, 1.2f);

    // Two more bounces: thrown up off the floor twice and landing again.
    for (int bounce = 0; bounce < 2; ++bounce) {
        // Thrown up at 3 m/s, the case is back down after about 0.6 s, so each second holds a new
        // landing.
        body->SetVelocity({0, 3, 0});
        world.StepSeconds(1.0);
    }
    EXPECT_EQ(Impacts(), 1);
}

TEST_F(CasingImpactAudioTest, UsesTheCasingsOwnSourceWhenItHasOne)
{
    CasingImpactAudio* impact = Casing(0.2f);
    auto* own = impact->gameObject()->AddComponent<vk::AudioSource>();
    own->spatialBlend = 1.0f;
    // Equal pitch limits leave the random pitch only the value 1.
    impact->Configure(brass, 0.25f, 1.0f, 1.0f);
    world.StepSeconds(0.5);
    ASSERT_EQ(Impacts(), 1);
    EXPECT_FLOAT_EQ(world.engine().audio().playLog().back().spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(world.engine().audio().playLog().back().pitch, 1.0f);
    std::vector<vk::AudioSource*> sources;
    impact->gameObject()->GetComponents(sources);
    EXPECT_EQ(sources.size(), 1u);
}

TEST_F(CasingImpactAudioTest, WithoutAClipALandingIsSilentAndDoesNotUseUpTheSound)
{
    CasingImpactAudio* impact = Casing(0.2f);
    impact->Configure(nullptr, 0.5f, 0.9f, 1.1f);
    world.StepSeconds(0.5);
    EXPECT_TRUE(world.engine().audio().playLog().empty());
    // The sound counts as used only once it has played, so the clip supplied next can still be
    // heard on the following landing.
    EXPECT_FALSE(impact->hasPlayed);
    EXPECT_FLOAT_EQ(impact->impactVolume, 0.5f) << "the volume is taken even without a clip";

    impact->Configure(brass, 0.5f, 0.9f, 1.1f);
    body->SetVelocity({0, 3, 0});
    world.StepSeconds(1.0);
    EXPECT_EQ(Impacts(), 1);
    impact->Configure(nullptr, 0.5f, 0.9f, 1.1f);
    EXPECT_EQ(impact->impactClip, brass) << "an absent clip keeps the one given before";
}

} // namespace
} // namespace velkaro
