// A fired shot is heard: the weapon's own clips, through the weapon audio, mixed by OpenAL's loopback device.
#include "support/TestWorld.h"

#include "Content/WeaponDefinition.h"
#include "Weapons/WeaponAudio.h"
#include "Weapons/WeaponController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace velkaro {
namespace {

TEST(ShotAudioLoopbackTest, AShotIsLoudAndDiesAway)
{
    vk::test::TestWorld world;
    auto backend = vk::OpenALBackend::OpenLoopback(44100);
    if (!backend)
        GTEST_SKIP() << "OpenAL Soft loopback device not available";
    // The pointer is kept from before the move, because the audio system owns the backend
    // afterwards.
    vk::OpenALBackend* loopback = backend.get();
    world.engine().audio().SetBackend(std::move(backend));

    vk::SceneObject* range = world.scene().CreateObject("RangeRuntime");
    auto* controller = range->AddComponent<WeaponController>();
    auto* audio = range->AddComponent<WeaponAudio>();
    auto definition = WeaponDefinition::Load("Weapons/m1911");
    ASSERT_TRUE(definition);
    audio->ConfigureForWeapon(controller, WeaponAudio::BuildSharedSource(&range->transform()), definition.get());

    // Renders the next frames and returns the largest sample of both channels. Each call moves the
    // mix forward, so the order of calls below is the timeline of the test.
    auto peakOf = [&](int frames) {
        std::vector<float> buffer(static_cast<size_t>(frames) * 2);
        EXPECT_TRUE(loopback->Render(buffer.data(), frames));
        float peak = 0;
        for (float s : buffer)
            peak = std::max(peak, std::fabs(s));
        return peak;
    };
    world.Step();
    // Exact zero is meant: nothing plays yet, so the peak measured next can be put down to the
    // shot.
    EXPECT_EQ(peakOf(4096), 0.0f) << "silent before the shot";
    controller->ShotFired.Invoke({0, 1.6f, 1}, {0, 0, 1});
    world.Step();
    EXPECT_GT(peakOf(4410), 0.3f) << "the report in the first 0.1 s";
    // The result is dropped on purpose. This call moves the mix on by one second, so the last
    // check covers 1.1 to 1.2 s after the shot.
    peakOf(44100);
    EXPECT_LT(peakOf(4410), 0.01f) << "gone a second later";
}

} // namespace
} // namespace velkaro
