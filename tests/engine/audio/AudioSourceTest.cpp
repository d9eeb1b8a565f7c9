/*
 * Checks the bookkeeping of playing sounds without listening to any output: the engine runs on its
 * null backend, and the tests read the voice count and the play log. The voice count tells what is
 * held right now, while the log keeps an entry for each started sound with the values it started
 * with. Voices age with the world's time, so a test starts a sound, steps the world past or just
 * short of the clip's end and looks again. Rolloff gain is a plain function of its arguments and
 * is tested without a source.
 */
#include "AudioTestClips.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    test::TestWorld world;
    AudioSystem& audio() { return world.engine().audio(); }
    AudioSource* MakeSource(const char* name = "Speaker")
    {
        return world.scene().CreateObject(name)->AddComponent<AudioSource>();
    }
    // The lengths differ by a factor of five, so a test can tell which of two voices has ended.
    const AudioClipPtr shot = test::SineClip("shot", 0.25f);
    const AudioClipPtr click = test::SineClip("click", 0.05f);
};

TEST_F(AudioSourceTest, HeadlessEngineUsesTheNullOutput)
{
    EXPECT_STREQ(audio().backend().Name(), "null");
    EXPECT_EQ(world.scene().FindSystem<AudioSystem>(), &audio());
}

TEST_F(AudioSourceTest, ASourcePlaysThroughTheSystemOfItsOwnScene)
{
    // A second engine made while the first lives on (the runner's next session, a nested test world).
    test::TestWorld other;
    // Each engine must log just its own sound. If the source looked up a shared current system
    // instead of its scene's, the engine made last would receive both.
    MakeSource("Mine")->PlayOneShot(shot);
    other.scene().CreateObject("Theirs")->AddComponent<AudioSource>()->PlayOneShot(click);
    ASSERT_EQ(audio().playLog().size(), 1u);
    EXPECT_EQ(audio().playLog()[0].sourceName(), "Mine");
    ASSERT_EQ(other.engine().audio().playLog().size(), 1u);
    EXPECT_EQ(other.engine().audio().playLog()[0].sourceName(), "Theirs");
}

TEST_F(AudioSourceTest, OneShotsOverlapEachWithThePitchItStartedWith)
{
    AudioSource* source = MakeSource("WeaponAudio");
    source->volume = 0.8f;
    source->pitch = 0.97f;
    source->PlayOneShot(shot, 1.0f);
    world.Step();
    source->pitch = 1.03f;
    source->PlayOneShot(shot, 0.5f);
    source->PlayOneShot(click, 0.7f);
    EXPECT_EQ(audio().VoiceCount(), 3);
    EXPECT_TRUE(source->IsPlaying());

    const auto& log = audio().playLog();
    ASSERT_EQ(log.size(), 3u);
    struct Want { const char* clip; float volume, pitch; std::uint64_t frame; };
    // Logged volume is source volume times scale: 0.8 * 0.5 = 0.4 and 0.8 * 0.7 = 0.56. The first
    // entry keeps pitch 0.97 although the source was changed to 1.03 later. The frame goes from 0
    // to 1 with the Step in between.
    const Want want[] = {{"shot", 0.8f, 0.97f, 0}, {"shot", 0.4f, 1.03f, 1}, {"click", 0.56f, 1.03f, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(log[i].clipName(), want[i].clip) << i;
        EXPECT_EQ(log[i].sourceName(), "WeaponAudio");
        EXPECT_TRUE(log[i].oneShot);
        EXPECT_FLOAT_EQ(log[i].volume, want[i].volume) << i;
        EXPECT_FLOAT_EQ(log[i].pitch, want[i].pitch) << i;
        EXPECT_EQ(log[i].frame, want[i].frame) << i;
    }

    // The click ends first, then both shots, the second one a frame later.
    world.Step(4);
    EXPECT_EQ(audio().VoiceCount(), 2);
    // Long enough for the slowest voice: 0.25 s at pitch 0.97 lasts about 0.258 s.
    world.StepSeconds(0.3);
    EXPECT_EQ(audio().VoiceCount(), 0);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, VoicesLastTheirClipAtTheirPitch)
{
    struct Case { float pitch; bool loop; double playingAt, stoppedAt; };
    // A voice lasts 0.25 s / pitch, and the two times bracket that end: pitch 2 gives 0.125 s,
    // between 0.11 and 0.15. A negative `stoppedAt` marks the looping case, which has no end to
    // check.
    const Case cases[] = {{1.0f, false, 0.23, 0.28}, {2.0f, false, 0.11, 0.15}, {0.5f, false, 0.48, 0.55}, {1.0f, true, 5.0, -1}};
    for (const Case& c : cases) {
        AudioSource* source = MakeSource();
        source->clip = shot;
        source->pitch = c.pitch;
        source->loop = c.loop;
        source->Play();
        const double start = world.scene().time().time;
        world.StepSeconds(c.playingAt, 0.01f);
        EXPECT_TRUE(source->IsPlaying()) << c.pitch;
        if (c.stoppedAt > 0) {
            // `stoppedAt` counts from the start of the sound, so the time already stepped is
            // subtracted.
            world.StepSeconds(c.stoppedAt - (world.scene().time().time - start), 0.01f);
            EXPECT_FALSE(source->IsPlaying()) << c.pitch;
        }
        source->Stop();
        EXPECT_FALSE(source->IsPlaying());
    }
}

TEST_F(AudioSourceTest, PlayRestartsTheClipButLeavesOneShots)
{
    AudioSource* source = MakeSource();
    source->clip = shot;
    source->Play();
    source->PlayOneShot(click);
    // The second Play replaces the first clip voice and the click stays, which leaves two voices
    // rather than three.
    source->Play();
    EXPECT_EQ(audio().VoiceCount(), 2);
    source->Stop();
    EXPECT_EQ(audio().VoiceCount(), 0);
    source->PlayOneShot(nullptr);
    source->clip = nullptr;
    source->Play();
    EXPECT_EQ(audio().VoiceCount(), 0) << "no clip plays nothing";
    // The two Play calls and the click are logged. Requests without a clip add no entry.
    EXPECT_EQ(audio().playLog().size(), 3u);
}

TEST_F(AudioSourceTest, TooManyOneShotsStealTheOldest)
{
    AudioSource* source = MakeSource();
    for (int i = 0; i < AudioSource::MaxOneShots + 4; ++i)
        source->PlayOneShot(shot);
    EXPECT_EQ(audio().VoiceCount(), AudioSource::MaxOneShots);
    // The log counts starts, not living voices, so it also holds the four beyond the limit.
    EXPECT_EQ(audio().playLog().size(), static_cast<std::size_t>(AudioSource::MaxOneShots + 4));
}

TEST_F(AudioSourceTest, PausesHoldThePlaceAndResume)
{
    AudioSource* source = MakeSource();
    source->clip = shot;
    source->Play();
    world.StepSeconds(0.1, 0.01f);

    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // Much longer than the 0.15 s left of the clip, so the voice survives only if its time stands
    // still.
    world.StepSeconds(1.0, 0.01f);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying()) << "a paused source kept its voice";

    world.engine().platform().audioPaused = true;
    EXPECT_TRUE(AudioListener::pause(world.scene()));
    world.StepSeconds(1.0, 0.01f);
    EXPECT_EQ(audio().VoiceCount(), 1);
    // SetPause and the platform's flag are one state: the pause was set through the platform and
    // is lifted here through the listener.
    AudioListener::SetPause(world.scene(), false);
    EXPECT_FALSE(world.engine().platform().audioPaused);
    world.StepSeconds(0.1, 0.01f);
    EXPECT_TRUE(source->IsPlaying());
    world.StepSeconds(0.1, 0.01f);
    EXPECT_FALSE(source->IsPlaying()) << "0.1 s before the pause and 0.2 s after it: the 0.25 s clip is over";

    // Sounds started during a pause wait for its end.
    AudioListener::SetPause(world.scene(), true);
    source->PlayOneShot(click);
    world.StepSeconds(0.5, 0.01f);
    EXPECT_EQ(audio().VoiceCount(), 1);
    AudioListener::SetPause(world.scene(), false);
    world.StepSeconds(0.1, 0.01f);
    EXPECT_EQ(audio().VoiceCount(), 0);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceSilencesIt)
{
    AudioSource* a = MakeSource("A");
    AudioSource* b = MakeSource("B");
    a->PlayOneShot(shot);
    b->PlayOneShot(shot);
    // Disabling silences the voice at once, with no Step before the count. Destroying is checked
    // after a Step.
    a->SetEnabled(false);
    EXPECT_EQ(audio().VoiceCount(), 1);
    world.scene().Destroy(b->gameObject());
    world.Step();
    EXPECT_EQ(audio().VoiceCount(), 0);
}

TEST_F(AudioSourceTest, RolloffCurves)
{
    struct Case { AudioRolloffMode mode; float distance, min, max, gain; };
    // Logarithmic gain is min / distance with the distance held between min and max: 0.5 / 2 =
    // 0.25, and 128 counts as 64. Linear gain falls from 1 at min to 0 at max: (11 - 6) / (11 - 1)
    // = 0.5. Equal min and max must not divide by zero, and a NaN distance gets the gain at max, 1
    // / 10.
    const Case cases[] = {
        {AudioRolloffMode::Logarithmic, 0.2f, 0.5f, 64, 1.0f},
        {AudioRolloffMode::Logarithmic, 0.5f, 0.5f, 64, 1.0f},
        {AudioRolloffMode::Logarithmic, 2.0f, 0.5f, 64, 0.25f},
        {AudioRolloffMode::Logarithmic, 128, 0.5f, 64, 0.5f / 64},
        {AudioRolloffMode::Linear, 1, 1, 11, 1.0f},
        {AudioRolloffMode::Linear, 6, 1, 11, 0.5f},
        {AudioRolloffMode::Linear, 20, 1, 11, 0.0f},
        {AudioRolloffMode::Linear, 2, 3, 3, 1.0f},
        {AudioRolloffMode::None, 1000, 1, 2, 1.0f},
        {AudioRolloffMode::Logarithmic, std::nanf(""), 1, 10, 0.1f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AudioSystem::RolloffGain(c.mode, c.distance, c.min, c.max), c.gain, 1e-6f)
            << static_cast<int>(c.mode) << " at " << c.distance;
}

} // namespace
} // namespace vk
