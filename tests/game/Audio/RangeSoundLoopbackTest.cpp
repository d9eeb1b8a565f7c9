// The range's sounds as the shooter hears them: each is played through the game's own components
// (weapon audio, a struck steel plate) and mixed by OpenAL's loopback device, then weighed as the ear
// does (A-weighted energy of both channels), timed and pitched.
#include "support/TestWorld.h"

#include "Audio/SoundRecipes.h"
#include "Content/WeaponDefinition.h"
#include "Targets/ReactiveSteelTargetMotion.h"
#include "Weapons/WeaponAudio.h"
#include "Weapons/WeaponController.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/audio/SoundMeasure.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace velkaro {
namespace {

constexpr int Rate = 44100;

// Holds one recorded take with its two channels already split apart.
struct Heard {
    std::vector<float> left, right;
    double LevelDb() const
    {
        // The two channels' energies are added before the logarithm, so this is one level for both
        // ears. It has no absolute reference: the tests use the difference of two takes, where
        // twice the energy reads as 3 dB more.
        return 10 * std::log10(vk::measure::AWeightedEnergy(left, Rate) + vk::measure::AWeightedEnergy(right, Rate));
    }
};

class RangeSoundLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the loopback device the skip leaves SetUp at once, and the pointers below stay
        // null because the test body is not run.
        auto backend = vk::OpenALBackend::OpenLoopback(Rate);
        if (!backend)
            GTEST_SKIP() << "OpenAL Soft loopback device not available";
        // The raw pointer is taken before the move, which empties the local. From then on the
        // audio system owns the backend, and the tests only render from it.
        loopback = backend.get();
        world.engine().audio().SetBackend(std::move(backend));
        range = world.scene().CreateObject("RangeRuntime");
        controller = range->AddComponent<WeaponController>();
        audio = range->AddComponent<WeaponAudio>();
        // A generator with a fixed seed makes whatever the weapon audio draws from it the same on
        // every run.
        audio->SetRandomSource(&random);
        source = WeaponAudio::BuildSharedSource(&range->transform());
        ears = world.scene().CreateObject("Ears");
        // The ears sit 0.1 m behind the point that Shot() passes to the event, at the same height.
        ears->transform().SetPosition({0, 1.6f, 0.9f});
        ears->AddComponent<vk::AudioListener>();
    }

    // Points the same component and source at another weapon, so shots of two weapons pass through
    // one signal path and their levels can be compared.
    void Arm(const char* weapon)
    {
        auto definition = WeaponDefinition::Load(weapon);
        ASSERT_TRUE(definition) << weapon;
        audio->ConfigureForWeapon(controller, source, definition.get());
    }

    // Starts the sound, then records `seconds` of the mix; the output is drained first so that each
    // take starts in silence.
    Heard Hear(const std::function<void()>& start, double seconds = 1.5)
    {
        // Thirty blocks of 4096 frames are 122880 frames, about 2.8 s at 44100 Hz. That outlasts
        // the longest take recorded here, 1.5 s. The buffer is doubled because each frame holds a
        // left and a right sample.
        std::vector<float> drain(2 * 4096);
        for (int i = 0; i < 30; ++i)
            loopback->Render(drain.data(), 4096);
        // The order gives the take its clock: the sound is started, the engine gets one step to
        // act on it, and the first frame rendered after that is time zero for the onset
        // measurements.
        start();
        world.Step();
        const int frames = static_cast<int>(seconds * Rate);
        // The mix is interleaved, left sample first: 1.5 s gives 66150 frames and so 132300
        // floats, with frame i at indices 2i and 2i + 1.
        std::vector<float> mix(static_cast<std::size_t>(frames) * 2);
        EXPECT_TRUE(loopback->Render(mix.data(), frames));
        Heard h;
        for (int i = 0; i < frames; ++i) {
            h.left.push_back(mix[2 * static_cast<std::size_t>(i)]);
            h.right.push_back(mix[2 * static_cast<std::size_t>(i) + 1]);
        }
        return h;
    }

    // A plate of `size` metres `yards` downrange of the shooter's ears, struck once.
    Heard Ping(float yards, float size)
    {
        vk::SceneObject* plate = world.scene().CreateObject("Plate");
        // The plate hangs 0.4 m to the right and 0.3 m below the ears. The factor 0.9144 turns
        // yards into metres, so 10 yards become 9.144 m.
        plate->transform().SetPosition(ears->transform().position() + vk::Vec3(0.4f, -0.3f, yards * 0.9144f));
        auto* motion = plate->AddComponent<ReactiveSteelTargetMotion>();
        motion->Configure(ReactiveSteelMotionType::None, false, false, true, false, false, 0, 0, 0, 1, 0, 0.01f, 0,
                          {1, 0, 0}, {0, 1, 0});
        motion->plateSize = size;
        // 0.6 s covers the flight and the ring: at 15 yards the sound needs about 40 ms, and the
        // reference plate then rings for 0.26 s.
        Heard h = Hear([&] { motion->TriggerHit(); }, 0.6);
        // The plate is removed and the scene gets a step to act on it, so that the next call can
        // create its own plate under the same name.
        world.scene().Destroy(plate);
        world.Step();
        return h;
    }

    // Raises the controller's event directly, so no trigger or ammunition logic decides whether
    // the shot sounds. The weapon audio hears it through the controller handed over in Arm().
    Heard Shot() { return Hear([&] { controller->ShotFired.Invoke({0, 1.6f, 1}, {0, 0, 1}); }); }

    vk::test::TestWorld world;
    vk::OpenALBackend* loopback = nullptr;
    vk::SceneObject* range = nullptr;
    WeaponController* controller = nullptr;
    WeaponAudio* audio = nullptr;
    vk::AudioSource* source = nullptr;
    vk::SceneObject* ears = nullptr;
    vk::Random random{7};
};

// The shot of the same weapon is the yardstick, so both weapons must keep the same distance
// between report and mechanism although their reports differ in level.
TEST_F(RangeSoundLoopbackTest, MechanicalSoundsSitFarBelowTheShot)
{
    for (const char* weapon : {"Weapons/m1911", "Weapons/glock19"}) {
        SCOPED_TRACE(weapon);
        Arm(weapon);
        const double shot = Shot().LevelDb();
        struct Case {
            const char* name;
            std::function<void()> start;
        };
        // These call the audio handlers themselves instead of going through controller events. The
        // lambdas hold the fixture by reference and run later, inside Hear().
        const Case cases[] = {
            {"dry fire", [&] { audio->HandleDryFire(); }},
            {"rack", [&] { audio->HandleRack(); }},
            {"reload", [&] { audio->HandleReload(); }},
            {"magazine eject", [&] { audio->HandleMagazineEjected(); }},
        };
        for (const Case& c : cases) {
            const double below = shot - Hear(c.start).LevelDb();
            std::printf("%s %s: %.1f dB(A) below the shot\n", weapon, c.name, below);
            // In energy, 25 dB is a factor of about 316 and 35 dB one of about 3160. The lower
            // bound keeps the mechanism quiet, the upper one keeps it from vanishing.
            EXPECT_GE(below, 25.0) << c.name;
            EXPECT_LE(below, 35.0) << c.name;
        }
    }
}

TEST_F(RangeSoundLoopbackTest, The9mmIsLouderAndSharperThanThe45)
{
    Arm("Weapons/m1911");
    const Heard acp = Shot();
    Arm("Weapons/glock19");
    const Heard nine = Shot();
    const double louder = nine.LevelDb() - acp.LevelDb();
    std::printf("9 mm over .45: %.1f dB(A)\n", louder);
    // A gap of 2 to 3 dB means 1.6 to 2 times the energy.
    EXPECT_GE(louder, 2.0);
    EXPECT_LE(louder, 3.0);

    // A centred mono clip at full scale peaks near 0.69 on each channel of the mix.
    struct Case {
        const char* name;
        const Heard& heard;
        float minPeak;
        double minBody;
    };
    // The limits differ by calibre: the .45 must have half its energy in the middle band, while a
    // quarter is enough for the 9 mm, whose energy lies higher. The cases refer to the two takes
    // without copying them.
    for (const Case& c : {Case{".45", acp, 0.3f, 0.5}, Case{"9 mm", nine, 0.5f, 0.25}}) {
        const std::vector<float>& s = c.heard.left;
        // The shares need not add up to one, since 250 to 500 Hz falls in none of the three bands.
        // The top edge, 22050 Hz, is half the sample rate, the highest frequency a clip can hold.
        const double low = vk::measure::BandEnergyShare(s, Rate, 0, 250);
        const double body = vk::measure::BandEnergyShare(s, Rate, 500, 2000);
        const double high = vk::measure::BandEnergyShare(s, Rate, 2000, 22050);
        const double tail = vk::measure::DecaySeconds(s, Rate, 60);
        float peak = 0;
        for (float v : s)
            peak = std::max(peak, std::fabs(v));
        std::printf("%s: peak %.2f, energy below 250 Hz %.0f%%, 0.5-2 kHz %.0f%%, above 2 kHz %.0f%%, 60 dB tail %.2f s\n",
                    c.name, peak, 100 * low, 100 * body, 100 * high, tail);
        EXPECT_GT(peak, c.minPeak) << c.name;
        EXPECT_LT(low, 0.1) << c.name << ": no boom or ring under the report";
        EXPECT_GT(body, c.minBody) << c.name << ": the report's body lies in 0.5-2 kHz";
        EXPECT_GE(tail, 0.5) << c.name << ": the room rings after the shot";
        EXPECT_LE(tail, 1.3) << c.name;
    }
    EXPECT_GT(vk::measure::BandEnergyShare(nine.left, Rate, 2000, 22050),
              vk::measure::BandEnergyShare(acp.left, Rate, 2000, 22050))
        << "the 9 mm is the brighter crack";
}

TEST_F(RangeSoundLoopbackTest, SteelRingsBelowTheShotAfterTheSoundsTravelTime)
{
    Arm("Weapons/m1911");
    const double acp = Shot().LevelDb();
    Arm("Weapons/glock19");
    const Heard nine = Shot();
    // 44 samples are 1 ms, so any delay in the mix itself stays inside the 1.5 ms tolerance
    // allowed for the pings.
    EXPECT_LT(vk::measure::Onset(nine.left, 1e-3f), 44) << "the shot starts at once: the clock of the pings below";
    for (float yards : {10.0f, 15.0f}) {
        SCOPED_TRACE(yards);
        const Heard ping = Ping(yards, SoundRecipes::ReferencePlateSize);
        // The straight line from ears to plate, with the sideways and downward offsets included:
        // at 10 yards hypot(9.144, 0.5) is 9.158 m, which at 343 m/s takes 26.7 ms.
        const double distance = std::hypot(yards * 0.9144, std::hypot(0.4, 0.3));
        // The onset threshold is ten times lower than the shot's because the ping is much quieter
        // and would otherwise be noticed late.
        const double delayMs = 1000.0 * static_cast<double>(vk::measure::Onset(ping.left, 1e-4f)) / Rate;
        const double belowNine = nine.LevelDb() - ping.LevelDb(), belowAcp = acp - ping.LevelDb();
        std::printf("steel at %.0f yd: heard after %.1f ms, %.1f dB(A) below the 9 mm, %.1f below the .45; louder on the %s\n",
                    yards, delayMs, belowNine, belowAcp,
                    vk::measure::AWeightedEnergy(ping.right, Rate) > vk::measure::AWeightedEnergy(ping.left, Rate) ? "right" : "left");
        EXPECT_NEAR(delayMs, 1000 * distance / 343, 1.5);
        // Both weapons must fit the same window. As the 9 mm is at least 2 dB louder than the .45,
        // a ping 20 dB below the .45 is already 22 dB below the 9 mm.
        for (double below : {belowNine, belowAcp}) {
            EXPECT_GE(below, 20.0);
            EXPECT_LE(below, 30.0);
        }
        // At 10 yards the plate is just 2.5 degrees off centre, so the margin asked for is small:
        // 1.1 times the energy, or 0.4 dB.
        EXPECT_GT(vk::measure::AWeightedEnergy(ping.right, Rate), 1.1 * vk::measure::AWeightedEnergy(ping.left, Rate))
            << "the plate stands right of the ears";
    }
}

TEST_F(RangeSoundLoopbackTest, SmallerPlatesRingHigher)
{
    // The huge start value lets the first plate pass. After that each larger plate must ring at
    // least 10 percent lower than the one before, all at the same distance so that size is the one
    // thing that changes.
    double lastHz = 1e9;
    for (float size : {0.1524f, 0.2032f, 0.254f, 0.3048f}) {
        const Heard ping = Ping(12, size);
        const double hz = vk::measure::PeakFrequency(ping.left, Rate, 200, 8000);
        std::printf("steel plate %.0f mm: rings at %.0f Hz\n", size * 1000, hz);
        EXPECT_LT(hz, 0.9 * lastHz) << size;
        lastHz = hz;
    }
}

} // namespace
} // namespace velkaro
