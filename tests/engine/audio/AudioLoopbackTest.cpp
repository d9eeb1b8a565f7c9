// The mixed output, sample by sample, through OpenAL Soft's loopback device.
#include "AudioTestClips.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALBackend.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vk {
namespace {

// Holds a rendered stretch split into channels, with the measurements the tests compare. Both
// vectors must have the same length, because Peak walks `left` and uses the same index into
// `right`.
struct Stereo {
    std::vector<float> left, right;
    // Root mean square over the samples from `from` to the end. If `from` is at or past the end
    // the result is 0, which also avoids dividing by zero.
    float Rms(const std::vector<float>& s, std::size_t from = 0) const
    {
        double sum = 0;
        for (std::size_t i = from; i < s.size(); ++i)
            sum += double(s[i]) * s[i];
        return s.size() > from ? static_cast<float>(std::sqrt(sum / double(s.size() - from))) : 0.0f;
    }
    // Both channels together, skipping the first `from` frames (gain changes are ramped in).
    float Level(std::size_t from = 1024) const { return std::hypot(Rms(left, from), Rms(right, from)); }
    float Peak() const
    {
        float p = 0;
        for (std::size_t i = 0; i < left.size(); ++i)
            p = std::max({p, std::fabs(left[i]), std::fabs(right[i])});
        return p;
    }
    // Frequency from rising zero crossings of the left channel.
    float Frequency(int rate, std::size_t from = 1024) const
    {
        // n crossings enclose n - 1 whole periods, so partial periods at either end don't count.
        // For example, 4 crossings spread over 300 frames at 44100 Hz give 3 * 44100 / 300 = 441
        // Hz. With fewer than two crossings there is no period to measure, and the result is 0.
        int crossings = 0;
        std::size_t first = 0, last = 0;
        for (std::size_t i = from + 1; i < left.size(); ++i)
            if (left[i - 1] < 0 && left[i] >= 0) {
                if (!crossings)
                    first = i;
                last = i;
                ++crossings;
            }
        return crossings > 1 ? static_cast<float>(crossings - 1) * static_cast<float>(rate) / static_cast<float>(last - first) : 0.0f;
    }
};

// Swaps the world's audio output for a loopback device, so sound is produced only when a test asks
// for frames. World time and rendered time advance separately: Step lets the engine act on
// changes, and Render pulls the samples.
class AudioLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto backend = OpenALBackend::OpenLoopback(Rate);
        if (!backend)
            GTEST_SKIP() << "OpenAL Soft loopback device not available";
        // The raw pointer must be taken before the move, since `backend` is empty afterwards. It
        // stays usable as long as the audio system keeps this backend.
        loopback = backend.get();
        world.engine().audio().SetBackend(std::move(backend));
    }

    Stereo Render(int frames)
    {
        // The device writes interleaved stereo, two floats per frame: frame i has its left sample
        // at 2i and its right sample at 2i + 1.
        std::vector<float> buffer(static_cast<std::size_t>(frames) * 2);
        EXPECT_TRUE(loopback->Render(buffer.data(), frames));
        Stereo out;
        for (int i = 0; i < frames; ++i) {
            out.left.push_back(buffer[static_cast<std::size_t>(i) * 2]);
            out.right.push_back(buffer[static_cast<std::size_t>(i) * 2 + 1]);
        }
        return out;
    }

    AudioSource* MakeSource(Vec3 position = {0, 0, 0})
    {
        SceneObject* o = world.scene().CreateObject("Speaker");
        o->transform().SetPosition(position);
        return o->AddComponent<AudioSource>();
    }

    // Level of `tone` played once at `volumeScale` on a fresh source set up by `setup`.
    template <typename Setup> float LevelOf(Setup setup, float volumeScale = 1.0f, int frames = 8192)
    {
        AudioSource* s = MakeSource();
        setup(*s);
        s->PlayOneShot(tone, volumeScale);
        world.Step();
        const float level = Render(frames).Level();
        s->Stop();
        world.scene().Destroy(s->gameObject());
        world.Step();
        return level;
    }

    static constexpr int Rate = 44100;
    test::TestWorld world;
    OpenALBackend* loopback = nullptr;
    // At 44100 Hz one period of 441 Hz is exactly 100 frames, and the clip is 22050 frames long.
    const AudioClipPtr tone = test::SineClip("tone", 0.5f, 441.0f, 0.5f);
};

TEST_F(AudioLoopbackTest, APlayedClipIsHeardAndEnds)
{
    EXPECT_EQ(Render(2048).Peak(), 0.0f) << "silence before anything plays";
    AudioSource* s = MakeSource();
    s->clip = tone;
    s->Play();
    world.Step();
    Stereo out = Render(Rate / 4);
    EXPECT_GT(out.Peak(), 0.2f);
    EXPECT_LT(out.Peak(), 0.5f) << "a centred mono source is shared between both speakers";
    EXPECT_NEAR(out.Rms(out.left, 1024), out.Rms(out.right, 1024), 1e-4f);
    EXPECT_NEAR(out.Frequency(Rate), 441.0f, 2.0f);

    // Together with the first quarter second this makes 11025 + 11025 + 512 = 22562 frames, 512
    // past the clip's end. The following Step lets the audio system notice that the voice has
    // finished.
    Render(Rate / 4 + 512);
    world.Step();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(world.engine().audio().VoiceCount(), 0);
    EXPECT_EQ(Render(2048).Peak(), 0.0f) << "silent after the clip's end";
}

TEST_F(AudioLoopbackTest, VolumeScalesTheOutput)
{
    // Levels are judged as a ratio to this full-volume one, so whatever gain panning adds to both
    // cancels out. The ASSERT below keeps a silent reference from being used as a divisor.
    const float full = LevelOf([](AudioSource&) {});
    ASSERT_GT(full, 0.1f);
    struct Case { float volume, scale, ratio; };
    // The expected ratio is the source volume times the one-shot scale, for example 0.5 * 0.5 =
    // 0.25.
    for (Case c : {Case{0.5f, 1.0f, 0.5f}, Case{1.0f, 0.25f, 0.25f}, Case{0.5f, 0.5f, 0.25f}, Case{0.0f, 1.0f, 0.0f}}) {
        const float level = LevelOf([&](AudioSource& s) { s.volume = c.volume; }, c.scale);
        EXPECT_NEAR(level / full, c.ratio, 0.01f) << c.volume << " x " << c.scale;
    }
}

TEST_F(AudioLoopbackTest, MasterVolumeScalesEverySourceAndTheOnesAlreadyPlaying)
{
    const float full = LevelOf([](AudioSource&) {});
    ASSERT_GT(full, 0.1f);
    AudioSystem& audio = world.engine().audio();
    struct Case { float master, volume, ratio; };
    // The last two cases show the master volume limited to 0..1: 3 sounds like 1, and -1 is
    // silent.
    for (Case c : {Case{0.5f, 1.0f, 0.5f}, Case{0.5f, 0.5f, 0.25f}, Case{0.0f, 1.0f, 0.0f}, Case{3.0f, 1.0f, 1.0f},
                   Case{-1.0f, 1.0f, 0.0f}}) {
        audio.SetMasterVolume(c.master);
        const float level = LevelOf([&](AudioSource& s) { s.volume = c.volume; });
        EXPECT_NEAR(level / full, c.ratio, 0.01f) << c.master << " x " << c.volume;
    }
    // The last case above left the master volume at 0, so that is the value NaN must not replace.
    audio.SetMasterVolume(std::nanf(""));
    EXPECT_EQ(audio.masterVolume(), 0.0f) << "a non-finite volume keeps the last one";

    // Turned down while a tone plays: the voice follows from the next frame.
    audio.SetMasterVolume(1);
    AudioSource* s = MakeSource();
    s->clip = tone;
    s->Play();
    world.Step();
    Render(2048);
    audio.SetMasterVolume(0.25f);
    world.Step();
    Render(1024); // the gain change is ramped in
    // The ramp is already behind, so the level is taken from frame 0. Only 2048 + 1024 + 4096 =
    // 7168 of the tone's 22050 frames have been used, so it is still sounding.
    EXPECT_NEAR(Render(4096).Level(0) / full, 0.25f, 0.02f);
}

TEST_F(AudioLoopbackTest, PitchChangesFrequencyAndLength)
{
    for (float pitch : {0.5f, 1.5f, 2.0f}) {
        AudioSource* s = MakeSource();
        s->pitch = pitch;
        s->PlayOneShot(tone);
        world.Step();
        Stereo out = Render(4096);
        EXPECT_NEAR(out.Frequency(Rate), 441.0f * pitch, 3.0f * pitch) << pitch;
        // The 0.5 s clip lasts 0.5 / pitch seconds.
        const int rest = static_cast<int>(Rate * 0.5f / pitch) - 4096;
        // Stops 256 frames short of the end, and the 512 frames below then go 256 past it. At
        // pitch 2 the clip lasts 11025 frames: 4096 + 6673 = 10769 is still playing, 11281 is
        // over.
        Render(rest - 256);
        world.Step();
        EXPECT_TRUE(s->IsPlaying()) << pitch;
        Render(512);
        world.Step();
        EXPECT_FALSE(s->IsPlaying()) << pitch;
    }
}

TEST_F(AudioLoopbackTest, OverlappingOneShotsAddUp)
{
    const float one = LevelOf([](AudioSource&) {});
    // Both one-shots are requested before the same Step, so they start together and their samples
    // add in phase.
    AudioSource* s = MakeSource();
    s->PlayOneShot(tone);
    s->PlayOneShot(tone);
    world.Step();
    EXPECT_NEAR(Render(8192).Level() / one, 2.0f, 0.02f) << "two in-phase copies double the amplitude";
    // A third, later one joins without cutting the others.
    s->PlayOneShot(tone);
    world.Step();
    EXPECT_EQ(world.engine().audio().VoiceCount(), 3);
    // The third copy starts 8192 frames after the others, which is 8 frames short of a whole
    // number of 100-frame periods. Being nearly in phase, it raises the sum to about 2.9 times one
    // voice.
    EXPECT_GT(Render(4096).Level() / one, 2.0f);
}

TEST_F(AudioLoopbackTest, DistanceAndBlendAttenuate)
{
    world.scene().CreateObject("Ears")->AddComponent<AudioListener>();
    const float near = LevelOf([](AudioSource&) {});
    struct Case { const char* what; float blend; AudioRolloffMode mode; float z, ratio; };
    const Case cases[] = {
        {"2D ignores distance", 0.0f, AudioRolloffMode::Logarithmic, 8, 1.0f},
        {"3D inside min distance", 1.0f, AudioRolloffMode::Logarithmic, 0.5f, 1.0f},
        {"3D log at 4x min", 1.0f, AudioRolloffMode::Logarithmic, 4, 0.25f},
        {"half blend at 4x min", 0.5f, AudioRolloffMode::Logarithmic, 4, 0.625f},
        {"3D linear midway", 1.0f, AudioRolloffMode::Linear, 5.5f, 0.5f},
        {"3D linear at max", 1.0f, AudioRolloffMode::Linear, 10, 0.0f},
    };
    // Logarithmic gain is min / distance, so 1 / 4 = 0.25. A blend of 0.5 goes halfway from 1 to
    // that: 0.625. Linear gain is (10 - 5.5) / (10 - 1) = 0.5. The source moves along z only, so
    // it isn't shifted towards either speaker.
    for (const Case& c : cases) {
        const float level = LevelOf([&](AudioSource& s) {
            s.spatialBlend = c.blend;
            s.rolloffMode = c.mode;
            s.minDistance = 1;
            s.maxDistance = 10;
            s.transform().SetPosition({0, 0, c.z});
        });
        EXPECT_NEAR(level / near, c.ratio, 0.02f) << c.what;
    }
}

TEST_F(AudioLoopbackTest, SpatialSourcesPanAndFollowTheirObject)
{
    AudioListener* ears = world.scene().CreateObject("Ears")->AddComponent<AudioListener>();
    AudioSource* s = MakeSource({2, 0, 0});
    s->spatialBlend = 1;
    // Equal to the source's distance from the listener, so distance doesn't lower the level and
    // only the panning shows.
    s->minDistance = 2;
    s->loop = true;
    s->clip = tone;
    s->Play();
    world.Step();
    Stereo right = Render(4096);
    EXPECT_GT(right.Rms(right.right, 1024), 3 * right.Rms(right.left, 1024)) << "a source on the right is heard on the right";

    s->transform().SetPosition({-2, 0, 0});
    world.Step();
    Render(2048); // let the pan glide over
    Stereo left = Render(4096);
    EXPECT_GT(left.Rms(left.left), 3 * left.Rms(left.right)) << "the voice moved with its object";

    // Turning the listener round puts the source on the other side again.
    ears->transform().SetEulerAngles({0, 180, 0});
    world.Step();
    Render(2048);
    Stereo turned = Render(4096);
    EXPECT_GT(turned.Rms(turned.right), 3 * turned.Rms(turned.left));
}

TEST_F(AudioLoopbackTest, PauseSilencesAndResumes)
{
    AudioSource* s = MakeSource();
    s->clip = tone;
    s->loop = true;
    s->Play();
    world.Step();
    EXPECT_GT(Render(2048).Peak(), 0.2f);
    // The pause is set on the platform rather than on the source, and the Step carries it to the
    // output. The later check expects exact zeros, so the fade has to be rendered away first.
    world.engine().platform().audioPaused = true;
    world.Step();
    Render(1024); // the mixer fades out
    EXPECT_EQ(Render(2048).Peak(), 0.0f);
    world.engine().platform().audioPaused = false;
    world.Step();
    Render(1024);
    EXPECT_GT(Render(2048).Peak(), 0.2f);
}

} // namespace
} // namespace vk
