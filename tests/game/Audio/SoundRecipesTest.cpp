/*
 * Checks the synthesised sounds as raw samples, without a mixer or audio device. Recipes are built
 * in memory and measured by a small probe that reads peaks, energy and spectrum over time windows.
 * The tests pin length and level, the character of each kind of sound, and the sharing of ping
 * clips by rounded size and delay. The last two compare the recipes with the stored assets and
 * follow the fallback from a missing file to its recipe. Much of this relies on a recipe giving
 * the same samples each time it is built.
 */
#include "Audio/SoundRecipes.h"

#include "engine/audio/SoundMeasure.h"
#include "engine/audio/WavCodec.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Resources.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace velkaro {
namespace {

constexpr int Rate = SoundRecipes::SampleRate;

// Measurements of a mono clip.
struct Probe {
    // The samples are referred to, not copied, so the clip must outlive the probe. A temporary
    // probe on a named clip is fine; a probe kept on a temporary clip would dangle.
    const std::vector<float>& s;

    // The defaults cover the whole clip, as the end is cut to its length. A window past the end
    // yields 0. The start must not be negative, because Index() converts it to an unsigned number.
    float Peak(double from = 0, double to = 1e9) const
    {
        float p = 0;
        for (std::size_t i = Index(from); i < std::min(s.size(), Index(to)); ++i)
            p = std::max(p, std::fabs(s[i]));
        return p;
    }
    // A plain sum of squares, not divided by the length, so a longer window gathers more. Windows
    // include their start and exclude their end, so neighbouring ones share no sample.
    double Energy(double from, double to) const
    {
        double e = 0;
        for (std::size_t i = Index(from); i < std::min(s.size(), Index(to)); ++i)
            e += double(s[i]) * s[i];
        return e;
    }
    double PeakTime() const
    {
        // The strict comparison keeps the earliest of equal peaks, and an empty clip gives 0.
        std::size_t best = 0;
        for (std::size_t i = 0; i < s.size(); ++i)
            if (std::fabs(s[i]) > std::fabs(s[best]))
                best = i;
        return double(best) / Rate;
    }
    // Power at one frequency over a window (Goertzel), normalised by the window length.
    double PowerAt(double hz, double from, double to) const
    {
        // The window must hold at least one sample of the clip, since the result is divided by the
        // square of its length.
        const std::size_t a = Index(from), b = std::min(s.size(), Index(to));
        // The one coefficient the recurrence needs for this frequency: at a quarter of the sample
        // rate, 11025 Hz, the cosine is 0 and so is k.
        const double k = 2 * std::cos(2 * 3.141592653589793 * hz / Rate);
        double s1 = 0, s2 = 0;
        for (std::size_t i = a; i < b; ++i) {
            const double v = s[i] + k * s1 - s2;
            s2 = s1;
            s1 = v;
        }
        const double n = double(b - a);
        // The last two states are enough for the power; the phase is not needed. Dividing by n
        // squared makes windows of different length comparable: a steady tone of amplitude A gives
        // about A * A / 4.
        return (s1 * s1 + s2 * s2 - k * s1 * s2) / (n * n);
    }
    // Power-weighted mean frequency over a window, on a 100 Hz grid up to 16 kHz.
    double Centroid(double from, double to) const
    {
        double num = 0, den = 0;
        // Runs PowerAt() once for each of 160 frequencies, so the cost grows with the window.
        // Equal power at 1000 and 3000 Hz alone would give 2000 Hz.
        for (double hz = 100; hz <= 16000; hz += 100) {
            const double p = PowerAt(hz, from, to);
            num += hz * p;
            den += p;
        }
        // Silence has no power to divide by and reads as 0 instead of NaN.
        return den > 0 ? num / den : 0;
    }
    // Rounds down to a whole sample: 0.005 s is 220.5 samples and becomes 220.
    static std::size_t Index(double t) { return static_cast<std::size_t>(t * Rate); }
};

TEST(SoundRecipesTest, EveryRecipeIsAudibleBelowFullScaleAndShort)
{
    // The expected entries stand in the same order as the recipe list, so adding, removing or
    // reordering a recipe means changing this table too.
    struct Want { std::string_view path; double minSeconds, maxSeconds; };
    const Want wants[] = {
        {"Audio/handgun shot", 0.8, 1.5},   {"Audio/handgun shot 9mm", 0.8, 1.5}, {"Audio/handgun click", 0.04, 0.15},
        {"Audio/handgun release", 0.15, 0.4}, {"Audio/handgun rack", 0.3, 0.6},    {"Audio/magazine insert", 0.1, 0.4},
        {"Audio/magazine eject", 0.1, 0.4}, {"Audio/steel ping", 0.26, 0.26},     {"Audio/casing", 0.2, 0.5},
    };
    // Fatal, because the loop uses one index for both lists.
    ASSERT_EQ(SoundRecipes::All().size(), std::size(wants));
    for (std::size_t i = 0; i < std::size(wants); ++i) {
        const auto& recipe = SoundRecipes::All()[i];
        ASSERT_EQ(recipe.resourcePath, wants[i].path);
        const vk::AudioData d = recipe.build();
        const Probe p{d.samples};
        EXPECT_EQ(d.channels, 1) << recipe.resourcePath;
        EXPECT_EQ(d.frequency, 44100) << recipe.resourcePath;
        EXPECT_GE(d.seconds(), wants[i].minSeconds - 1e-3) << recipe.resourcePath;
        EXPECT_LE(d.seconds(), wants[i].maxSeconds + 1e-3) << recipe.resourcePath;
        EXPECT_GT(p.Peak(), 0.005f) << recipe.resourcePath;
        EXPECT_LT(p.Peak(), 0.99f) << recipe.resourcePath << ": never clipped";
        // Every sound dies away to nothing by its end, so it never clicks when cut.
        EXPECT_LT(p.Peak(d.seconds() - 0.005), 0.01f) << recipe.resourcePath;
        // Deterministic: the asset tool writes the same file every time.
        EXPECT_EQ(recipe.build().samples, d.samples) << recipe.resourcePath;
    }
}

TEST(SoundRecipesTest, ShotHasASharpReportAndTheRoomsTail)
{
    EXPECT_NEAR(vk::measure::AWeightedLevelDb(SoundRecipes::HandgunShot9().samples, Rate), SoundRecipes::ShotLevelDb, 0.05)
        << "the level every other sound is set against";
    for (ShotCaliber caliber : {ShotCaliber::Acp45, ShotCaliber::Parabellum9}) {
        const vk::AudioData d = SoundRecipes::HandgunShot(caliber);
        const Probe p{d.samples};
        EXPECT_LT(p.PeakTime(), 0.003) << "the report peaks within 3 ms";
        // The gaps between the windows keep report and tail apart. If a clip ends before 1.1 s,
        // the late window is empty and its energy is 0.
        const double report = p.Energy(0, 0.03), tail = p.Energy(0.06, 0.5), late = p.Energy(1.1, 1.3);
        EXPECT_GT(report, 2 * tail) << "the report dominates";
        // Together with the check above, this holds the tail between 3 and 50 percent of the
        // report's energy.
        EXPECT_GT(tail, 0.03 * report) << "a room tail follows";
        EXPECT_LT(p.Peak(0.1, 0.5), 0.5f * p.Peak()) << "the tail is well below the report";
        EXPECT_LT(late, 0.01 * tail) << "and has died away by 1.1 s";
    }
    const vk::AudioData acp = SoundRecipes::HandgunShot45(), nine = SoundRecipes::HandgunShot9();
    // Just the first 30 ms count, so the room's tail does not colour the comparison of the two
    // reports.
    const double acpCentroid = Probe{acp.samples}.Centroid(0, 0.03);
    const double nineCentroid = Probe{nine.samples}.Centroid(0, 0.03);
    EXPECT_GT(nineCentroid, acpCentroid * 1.3) << "the 9 mm report is brighter than the .45's";
    // Each calibre is divided by its own first 5 ms, which takes loudness out of the comparison
    // and leaves how long the report carries on.
    EXPECT_GT(Probe{acp.samples}.Energy(0, 0.08) / Probe{acp.samples}.Energy(0, 0.005),
              Probe{nine.samples}.Energy(0, 0.08) / Probe{nine.samples}.Energy(0, 0.005))
        << "the .45's report carries on longer after the crack";
}

TEST(SoundRecipesTest, MechanicalSoundsAreMetallicAndBrief)
{
    const vk::AudioData click = SoundRecipes::DryClick(), release = SoundRecipes::SlideRelease();
    const Probe c{click.samples}, r{release.samples};
    EXPECT_GT(c.Energy(0, 0.03), 0.95 * c.Energy(0, 1)) << "a dry click is over in 30 ms";
    EXPECT_GT(c.Centroid(0, 0.03), 2500) << "and has no low body";
    EXPECT_LT(r.PeakTime(), 0.003);
    // The slide's ringing: its fundamental stands well above the noise between the partials.
    EXPECT_GT(r.PowerAt(1150, 0.005, 0.06), 20 * r.PowerAt(1650, 0.005, 0.06));

    const vk::AudioData rack = SoundRecipes::SlideRack();
    const Probe k{rack.samples};
    EXPECT_GT(k.Energy(0, 0.12), 0.0) << "the pull back scrapes";
    // The window opens 5 ms before the release so that its very start is included.
    EXPECT_GT(k.Peak(0.195, 0.21), 2 * k.Peak(0, 0.12)) << "the release at 0.2 s is the loudest part";
}

TEST(SoundRecipesTest, SteelPingRingsHigherOnSmallerPlates)
{
    struct Case { float size; double minHz, maxHz; };
    // The first three ranges follow the inverse square of the size: from 2225 Hz at 0.1524 m,
    // 0.2032 m gives 1251 Hz and 0.254 m gives 801 Hz. The range for 0.45 m lies above the 255 Hz
    // which that rule would give.
    const Case cases[] = {{0.1524f, 2100, 2350}, {0.2032f, 1200, 1300}, {0.254f, 760, 840}, {0.45f, 395, 420}};
    double lastHz = 1e9;
    for (const Case& c : cases) {
        const vk::AudioData ping = SoundRecipes::SteelPing(c.size);
        const Probe p{ping.samples};
        const double hz = vk::measure::PeakFrequency(ping.samples, Rate, 200, 8000);
        EXPECT_GE(hz, c.minHz) << c.size;
        EXPECT_LE(hz, c.maxHz) << c.size;
        EXPECT_LT(hz, lastHz) << c.size << ": a larger plate rings lower";
        lastHz = hz;
        EXPECT_LT(p.PeakTime(), 0.005) << c.size << ": struck, not swelling";
        EXPECT_LT(p.Peak(ping.seconds() - 0.005), 0.01f * p.Peak()) << c.size << ": rung out by its end";
        // Looks for a partial at 1.64 times the fundamental and compares it with 1.32, halfway
        // between the two, where there should be little. A harmonic series would have its next
        // partial at 2.
        EXPECT_GT(p.PowerAt(hz * 1.64, 0, 0.1), 50 * p.PowerAt(hz * 1.32, 0, 0.1)) << c.size << ": inharmonic partials";
    }
    // The travel time comes first as silence; the ring after it is the undelayed one.
    const vk::AudioData now = SoundRecipes::SteelPing(0.2032f), later = SoundRecipes::SteelPing(0.2032f, 0.03);
    // 0.03 s at 44100 Hz is 1323 samples of silence put in front. Fatal, as the comparison below
    // starts at that offset.
    ASSERT_EQ(later.samples.size(), now.samples.size() + 1323);
    EXPECT_EQ(vk::measure::Onset(later.samples, 1e-6f), 1323 + vk::measure::Onset(now.samples, 1e-6f));
    EXPECT_EQ(std::vector<float>(later.samples.begin() + 1323, later.samples.end()), now.samples);

    auto clip = SoundRecipes::GetSteelPingClip();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "SteelPing");
    EXPECT_EQ(clip->samples(), 11466) << "the reference plate rings for 0.26 s";
    EXPECT_EQ(SoundRecipes::GetSteelPingClip(), clip) << "built once";
    auto far = SoundRecipes::GetSteelPingClip(0.254f, 0.0401);
    // Both values are rounded to the nearest step: 0.254 and 0.2541 m are 50.8 and 50.82 steps of
    // 5 mm, so both become 51, and 40.1 and 39.9 ms both become 40. Cutting the fraction off would
    // part 40 from 39.
    EXPECT_EQ(SoundRecipes::GetSteelPingClip(0.2541f, 0.0399), far) << "one clip per 5 mm and millisecond";
    EXPECT_NE(SoundRecipes::GetSteelPingClip(0.254f, 0.027), far);
}

TEST(SoundRecipesTest, CasingBouncesRingHighAndFade)
{
    const vk::AudioData d = SoundRecipes::CasingImpact();
    const Probe p{d.samples};
    // The start of each bounce in seconds. The gaps shrink from 85 to 65 to 45 ms, and the first
    // 10 ms of every bounce must be quieter than those of the one before.
    const double hits[] = {0.0, 0.085, 0.15, 0.195};
    for (std::size_t i = 1; i < std::size(hits); ++i)
        EXPECT_LT(p.Peak(hits[i], hits[i] + 0.01), p.Peak(hits[i - 1], hits[i - 1] + 0.01)) << "bounce " << i;
    EXPECT_GT(p.Centroid(0, 0.05), 4000) << "brass rings high";
}

TEST(SoundRecipesTest, CommittedAssetsMatchTheRecipes)
{
    vk::test::TestWorld world; // its resources are the source tree's assets
    const vk::Resources& resources = world.engine().resources();
    for (const auto& recipe : SoundRecipes::All()) {
        auto clip = vk::AudioClip::Load(resources, recipe.resourcePath);
        ASSERT_TRUE(clip) << recipe.resourcePath << ": run velkaro-assets";
        const vk::AudioData want = recipe.build();
        // Equal lengths are required first because the loop indexes both clips.
        ASSERT_EQ(clip->data().samples.size(), want.samples.size()) << recipe.resourcePath;
        float worst = 0;
        for (std::size_t i = 0; i < want.samples.size(); ++i)
            worst = std::max(worst, std::fabs(clip->data().samples[i] - want.samples[i]));
        // Allows for rounding in a stored file: one step of a 16-bit sample is about 3e-5, so the
        // limit is between six and seven such steps.
        EXPECT_LT(worst, 2e-4f) << recipe.resourcePath << " is stale: run velkaro-assets";
    }
}

TEST(SoundRecipesTest, MissingFilesFallBackToTheRecipeWithOneLine)
{
    vk::test::TestWorld world;
    const auto empty = world.MakeTempDir("no-assets");
    vk::Resources resources(empty);
    std::vector<std::string> lines;
    auto previous = vk::Log::SetSink([&](vk::LogLevel, const std::string& line) { lines.push_back(line); });
    auto shot = SoundRecipes::LoadClipOrSynthesize(resources, "Audio/handgun shot");
    auto unknown = SoundRecipes::LoadClipOrSynthesize(resources, "Audio/kazoo");
    // The sink writes into a local vector, so the old one goes back before the first fatal check
    // can leave the test.
    vk::Log::SetSink(previous);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->name(), "handgun shot");
    EXPECT_EQ(shot->data().samples, SoundRecipes::HandgunShot45().samples);
    EXPECT_FALSE(unknown);
    // Two loads but one line: the name without a recipe returns null and logs nothing here.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[SoundRecipes] Sound \"Audio/handgun shot\" missing; using the synthesised one.");

    // A file present is used as it is.
    vk::files::CreateDirectories(empty / "Audio");
    // The file appears after the resources object was made and after a failed load, so a miss must
    // not be remembered. Its rate of 22050 Hz differs from the recipes' 44100, which shows that
    // the file was used.
    vk::files::WriteAtomic(empty / "Audio" / "handgun shot.wav", vk::wav::Encode16({1, 22050, {0.1f, 0.2f}}));
    auto loaded = SoundRecipes::LoadClipOrSynthesize(resources, "Audio/handgun shot");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->frequency(), 22050);
    // Through the running engine, whose assets hold the generated files.
    auto release = SoundRecipes::LoadClipOrSynthesize("Audio/handgun release");
    ASSERT_TRUE(release);
    EXPECT_EQ(release->name(), "handgun release");
}

} // namespace
} // namespace velkaro
