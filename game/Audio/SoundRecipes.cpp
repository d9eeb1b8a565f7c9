#include "Audio/SoundRecipes.h"

#include "engine/audio/SoundMeasure.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace velkaro {

using namespace vk::synth;

namespace {

constexpr int Rate = SoundRecipes::SampleRate;
constexpr float FullScale = 0.98f;

// Levels in dB(A) under the 9 mm shot, as the clip files hold them; the weapon audio's play volumes
// (0.7-0.8) take the mechanical sounds a further 2-3 dB down, and distance takes the ping further.
constexpr double Acp45LevelDb = 2.5;
constexpr double MechanicalLevelDb = 27.5;
constexpr double CasingLevelDb = 20;
constexpr double SteelPingLevelDb = 19.5;

void SetLevel(std::vector<float>& b, double dbBelowShot)
{
    const double gain = std::pow(10.0, (SoundRecipes::ShotLevelDb - dbBelowShot - vk::measure::AWeightedLevelDb(b, Rate)) / 20);
    for (float& s : b)
        s = static_cast<float>(s * gain);
}

vk::AudioData Finish(std::vector<float> buffer, double dbBelowShot, float fadeSeconds)
{
    FadeOut(buffer, Rate, fadeSeconds);
    SetLevel(buffer, dbBelowShot);
    return ToAudio(std::move(buffer), Rate);
}

// A gunshot heard from behind the gun in a concrete range: the crack of the muzzle blast, the body of
// the report in the low kilohertz, the first reflections off the bench, floor and side walls, then the
// room's diffuse tail. The 9 mm's higher pressure gives it a shorter, brighter crack; the .45 ACP's
// report is rounder, its energy lower in the same band. No tonal thump under either: at the shooter's
// ear a pistol's blast is a broadband crack, and a low tone only rings on as a hum.
vk::AudioData ShotReport(ShotCaliber caliber)
{
    const bool acp = caliber == ShotCaliber::Acp45;
    std::vector<float> b = Silence(1.3, Rate);
    Biquad crack = acp ? Biquad::BandPass(2200, 0.6f, Rate) : Biquad::HighPass(2200, 0.7f, Rate);
    AddNoiseBurst(b, Rate, 0.0, acp ? 1.1f : 0.75f, 0.0002f, acp ? 0.002f : 0.0018f, acp ? 45u : 9u, &crack);
    Biquad body = Biquad::BandPass(acp ? 950.0f : 1400.0f, 0.8f, Rate);
    AddNoiseBurst(b, Rate, 0.0003, 1.0f, 0.0006f, acp ? 0.016f : 0.012f, acp ? 4545u : 919u, &body);
    Biquad push = Biquad::BandPass(acp ? 600.0f : 700.0f, 1.0f, Rate);
    AddNoiseBurst(b, Rate, 0.0005, acp ? 0.35f : 0.3f, 0.001f, acp ? 0.01f : 0.008f, acp ? 4546u : 920u, &push);
    AddEcho(b, Rate, 0.0042f, 0.32f); // the bench
    AddEcho(b, Rate, 0.0071f, 0.26f); // the floor
    AddEcho(b, Rate, 0.0197f, 0.2f);  // the side walls, 3.4 m either way
    // The room: hard walls and a baffled ceiling, 60 dB down about 0.9 s after the shot.
    AddReverb(b, Rate, 0.031f, 0.9f, 0.55f);
    Filter(b, Biquad::HighPass(160, 0.7f, Rate));
    Filter(b, Biquad::LowPass(acp ? 9000.0f : 12000.0f, 0.7f, Rate));
    FadeOut(b, Rate, 0.3f);
    Normalize(b, FullScale);
    return ToAudio(std::move(b), Rate);
}

// A small hard impact of steel on steel: a bright noise tick and the ringing of the parts.
void AddMetalImpact(std::vector<float>& b, double at, float gain, float toneHz, float ringSeconds, std::uint32_t seed)
{
    Biquad tick = Biquad::BandPass(toneHz * 2.2f, 0.9f, Rate);
    AddNoiseBurst(b, Rate, at, gain, 0.0002f, 0.0025f, seed, &tick);
    AddPartials(b, Rate, at,
                {{toneHz, 0.30f, ringSeconds},
                 {toneHz * 2.13f, 0.22f, ringSeconds * 0.7f},
                 {toneHz * 3.41f, 0.15f, ringSeconds * 0.5f},
                 {toneHz * 5.07f, 0.08f, ringSeconds * 0.35f}},
                gain);
}

std::vector<float> SlideReleaseSound()
{
    std::vector<float> b = Silence(0.3, Rate);
    AddMetalImpact(b, 0.0, 1.0f, 1150, 0.05f, 201);  // slide slamming into battery
    Biquad knock = Biquad::LowPass(900, 0.7f, Rate);
    AddNoiseBurst(b, Rate, 0.0, 0.7f, 0.0005f, 0.012f, 202, &knock); // the frame taking the blow
    AddMetalImpact(b, 0.016, 0.4f, 1700, 0.03f, 203); // barrel locking up
    AddReverb(b, Rate, 0.0097f, 0.18f, 0.25f);
    FadeOut(b, Rate, 0.05f);
    return b;
}

} // namespace

vk::AudioData SoundRecipes::HandgunShot(ShotCaliber caliber)
{
    const vk::AudioData report = ShotReport(caliber);
    if (caliber == ShotCaliber::Parabellum9)
        return report;
    // Both reports are built at full scale; the .45's lower pressure makes it the quieter of the two.
    std::vector<float> b = report.samples;
    SetLevel(b, Acp45LevelDb);
    return ToAudio(std::move(b), Rate);
}

vk::AudioData SoundRecipes::DryClick()
{
    std::vector<float> b = Silence(0.09, Rate);
    AddMetalImpact(b, 0.0, 0.8f, 2850, 0.012f, 101);  // hammer on the firing pin stop
    AddMetalImpact(b, 0.011, 0.35f, 3900, 0.008f, 102); // the sear resetting
    Filter(b, Biquad::HighPass(700, 0.7f, Rate));       // a click has no body
    return Finish(std::move(b), MechanicalLevelDb, 0.02f);
}

vk::AudioData SoundRecipes::SlideRelease() { return Finish(SlideReleaseSound(), MechanicalLevelDb, 0); }

vk::AudioData SoundRecipes::SlideRack()
{
    std::vector<float> b = Silence(0.42, Rate);
    // The slide scraping back over the hammer: band-limited friction noise swelling for 0.12 s.
    Biquad scrape = Biquad::BandPass(2300, 1.4f, Rate);
    Noise noise(301);
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.13 * Rate); ++i) {
        const float t = static_cast<float>(i) / Rate;
        const float env = 0.25f * std::sin(3.14159265f * std::min(t / 0.13f, 1.0f)) * (0.6f + 0.4f * t / 0.13f);
        b[i] += env * scrape.Process(noise.Next());
    }
    AddMetalImpact(b, 0.125, 0.55f, 1900, 0.025f, 302); // hammer cocked, slide at its stop
    // Let go: the slide runs home.
    const std::vector<float> release = SlideReleaseSound();
    const std::size_t at = static_cast<std::size_t>(0.2 * Rate);
    for (std::size_t i = 0; i < release.size() && at + i < b.size(); ++i)
        b[at + i] += release[i];
    return Finish(std::move(b), MechanicalLevelDb, 0.04f);
}

vk::AudioData SoundRecipes::MagazineInsert()
{
    std::vector<float> b = Silence(0.22, Rate);
    Biquad thud = Biquad::LowPass(650, 0.8f, Rate);
    AddNoiseBurst(b, Rate, 0.0, 1.0f, 0.001f, 0.014f, 401, &thud); // the magazine's base hitting the palm
    AddMetalImpact(b, 0.024, 0.6f, 2400, 0.02f, 402);              // the catch snapping in
    AddReverb(b, Rate, 0.0089f, 0.12f, 0.2f);
    return Finish(std::move(b), MechanicalLevelDb, 0.04f);
}

vk::AudioData SoundRecipes::MagazineEject()
{
    std::vector<float> b = Silence(0.28, Rate);
    AddMetalImpact(b, 0.0, 0.6f, 2600, 0.015f, 501); // catch pressed
    // The magazine sliding out: a short falling scrape.
    Biquad slide = Biquad::BandPass(1600, 1.1f, Rate);
    AddNoiseBurst(b, Rate, 0.012, 0.35f, 0.02f, 0.05f, 502, &slide);
    AddMetalImpact(b, 0.09, 0.25f, 1400, 0.03f, 503); // leaving the mouth of the grip
    return Finish(std::move(b), MechanicalLevelDb, 0.05f);
}

float SoundRecipes::SteelPingHz(float plateSizeMeters)
{
    const float size = std::max(plateSizeMeters, 0.01f);
    const float ratio = ReferencePlateSize / size;
    return std::clamp(1250.0f * ratio * ratio, 400.0f, 4000.0f);
}

vk::AudioData SoundRecipes::SteelPing(float plateSizeMeters, double delaySeconds)
{
    const double hz = SteelPingHz(plateSizeMeters);
    const double decayRate = 18 * std::sqrt(hz / 1250); // per second
    const int n = static_cast<int>(std::lround(Rate * 4.68 / decayRate)); // down 40 dB at the end
    std::vector<float> b(static_cast<std::size_t>(n));
    const double w = 2 * 3.14159265358979 * hz;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Rate;
        b[static_cast<std::size_t>(i)] = static_cast<float>(
            std::exp(-decayRate * t) * (0.72 * std::sin(w * t) + 0.4 * std::sin(w * 1.64 * t) + 0.22 * std::sin(w * 2.24 * t)));
    }
    FadeOut(b, Rate, 0.02f);
    SetLevel(b, SteelPingLevelDb);
    b.insert(b.begin(), static_cast<std::size_t>(std::lround(std::max(delaySeconds, 0.0) * Rate)), 0.0f);
    return ToAudio(std::move(b), Rate);
}

vk::AudioData SoundRecipes::CasingImpact()
{
    std::vector<float> b = Silence(0.36, Rate);
    // A thin brass tube rings high and briefly; each bounce is smaller and comes sooner.
    struct Bounce { double at; float gain; };
    const Bounce bounces[] = {{0.0, 1.0f}, {0.085, 0.55f}, {0.15, 0.35f}, {0.195, 0.2f}, {0.225, 0.12f}};
    std::uint32_t seed = 601;
    for (const Bounce& bounce : bounces) {
        Biquad tick = Biquad::HighPass(3000, 0.7f, Rate);
        AddNoiseBurst(b, Rate, bounce.at, 0.5f * bounce.gain, 0.0002f, 0.0015f, seed++, &tick);
        AddPartials(b, Rate, bounce.at,
                    {{4230, 0.35f, 0.03f}, {6870, 0.3f, 0.022f}, {9790, 0.2f, 0.016f}, {12480, 0.1f, 0.01f}},
                    bounce.gain);
    }
    return Finish(std::move(b), CasingLevelDb, 0.04f);
}

std::span<const SoundRecipes::Recipe> SoundRecipes::All()
{
    static const Recipe recipes[] = {
        {"Audio/handgun shot", &HandgunShot45},
        {"Audio/handgun shot 9mm", &HandgunShot9},
        {"Audio/handgun click", &DryClick},
        {"Audio/handgun release", &SlideRelease},
        {"Audio/handgun rack", &SlideRack},
        {"Audio/magazine insert", &MagazineInsert},
        {"Audio/magazine eject", &MagazineEject},
        {"Audio/steel ping", &SteelPing},
        {"Audio/casing", &CasingImpact},
    };
    return recipes;
}

vk::AudioClipPtr SoundRecipes::Synthesize(std::string_view resourcePath)
{
    static std::map<std::string, vk::AudioClipPtr, std::less<>> cache;
    if (auto it = cache.find(resourcePath); it != cache.end())
        return it->second;
    for (const Recipe& r : All()) {
        if (r.resourcePath != resourcePath)
            continue;
        const auto slash = resourcePath.find_last_of('/');
        auto clip = vk::AudioClip::Create(std::string(resourcePath.substr(slash + 1)), r.build());
        cache.emplace(std::string(resourcePath), clip);
        return clip;
    }
    return nullptr;
}

vk::AudioClipPtr SoundRecipes::LoadClipOrSynthesize(const vk::Resources& resources, std::string_view resourcePath)
{
    if (auto clip = vk::AudioClip::Load(resources, resourcePath))
        return clip;
    auto clip = Synthesize(resourcePath);
    if (clip)
        vk::Log::Warning("SoundRecipes", "Sound \"" + std::string(resourcePath) + "\" missing; using the synthesised one.");
    return clip;
}

vk::AudioClipPtr SoundRecipes::LoadClipOrSynthesize(std::string_view resourcePath)
{
    if (vk::Engine* engine = vk::Engine::Current())
        return LoadClipOrSynthesize(engine->resources(), resourcePath);
    return Synthesize(resourcePath);
}

vk::AudioClipPtr SoundRecipes::GetSteelPingClip()
{
    static const vk::AudioClipPtr clip = vk::AudioClip::Create("SteelPing", SteelPing());
    return clip;
}

vk::AudioClipPtr SoundRecipes::GetSteelPingClip(float plateSizeMeters, double delaySeconds)
{
    const long sizeStep = std::lround(std::max(plateSizeMeters, 0.0f) / 0.005f);
    const long delayMs = std::lround(std::max(delaySeconds, 0.0) * 1000);
    static std::map<std::pair<long, long>, vk::AudioClipPtr> cache;
    vk::AudioClipPtr& clip = cache[{sizeStep, delayMs}];
    if (!clip)
        clip = vk::AudioClip::Create("SteelPing", SteelPing(static_cast<float>(sizeStep) * 0.005f, delayMs / 1000.0));
    return clip;
}

} // namespace velkaro
