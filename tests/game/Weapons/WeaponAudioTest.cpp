/*
 * Checks which clip, volume and pitch reach the audio system when a weapon controller raises its
 * events. The fixture puts the controller and the audio component on one object and the shared
 * source under another, then compares the audio system's play log with an expected list. Most
 * tests invoke the controller's events directly, while one drives the gun with gestures and volume
 * keys so that the events arise frame by frame. The last tests load clips from a weapon
 * definition, with missing paths and with an empty asset folder.
 */
#include "engine/audio/AudioTestClips.h"
#include "support/TestWorld.h"

#include "Content/WeaponDefinition.h"
#include "Input/RangeGestureInput.h"
#include "Input/VolumeButtonInput.h"
#include "Weapons/WeaponAudio.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponState.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace velkaro {
namespace {

// Gesture flags a test sets directly; nothing is recognised from touches.
class ScriptedGestures : public RangeGestureInput {
public:
    void SideOn() { isGunRotated_ = true; }
    // Takes a pointer to member so that one helper can raise whichever gesture flag it is given.
    void Set(bool RangeGestureInput::*flag) { this->*flag = true; }
    void Clear() { rackTriggered_ = insertTriggered_ = slideReleaseTriggered_ = false; }
    // With the recogniser's update replaced by nothing, a flag stays up until Clear is called.
    void Update() override {}
    // C++ lets a derived class form a pointer to a protected base member only through its own
    // name. The result still has the base class's type, which is what Set accepts.
    static constexpr auto Rack = &ScriptedGestures::rackTriggered_;
    static constexpr auto Insert = &ScriptedGestures::insertTriggered_;
    static constexpr auto Release = &ScriptedGestures::slideReleaseTriggered_;
};

// The part of a play log entry that the tests compare. Equality on the volume is exact, so an
// expected volume must be the very float that was played.
struct Played {
    std::string clip;
    float volume;
    bool operator==(const Played&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Played& p) { return os << p.clip << "@" << p.volume; }
using PlayList = std::vector<Played>;

class WeaponAudioTest : public ::testing::Test {
protected:
    WeaponAudioTest()
    {
        vk::SceneObject* root = world.scene().CreateObject("Root");
        controller = root->AddComponent<WeaponController>();
        audio = root->AddComponent<WeaponAudio>();
        // The generator has a fixed seed, so the random pitches repeat from run to run.
        audio->SetRandomSource(&random);
        vk::SceneObject* range = world.scene().CreateObject("Range");
        // The source hangs under its own parent, apart from the gun, so a test can destroy it
        // while the controller and the audio component live on.
        source = WeaponAudio::BuildSharedSource(&range->transform());
        world.engine().audio().ClearPlayLog();
    }

    // Not called by the constructor, because several tests need to start from a partial or empty
    // configuration.
    void ConfigureAll()
    {
        audio->Configure(controller, source, shot, dry, rack, reload, release, eject);
    }

    // Reduces the log to clip and volume in order of playing. It is a copy, so later sounds do not
    // change a list already taken.
    PlayList Log()
    {
        PlayList out;
        for (const auto& r : world.engine().audio().playLog())
            out.push_back({std::string(r.clipName()), r.volume});
        return out;
    }

    vk::test::TestWorld world;
    vk::Random random{7};
    WeaponController* controller = nullptr;
    WeaponAudio* audio = nullptr;
    vk::AudioSource* source = nullptr;
    const vk::AudioClipPtr shot = vk::test::SineClip("shot", 0.3f);
    const vk::AudioClipPtr dry = vk::test::SineClip("dry", 0.05f);
    const vk::AudioClipPtr rack = vk::test::SineClip("rack", 0.2f);
    const vk::AudioClipPtr reload = vk::test::SineClip("reload", 0.2f);
    const vk::AudioClipPtr release = vk::test::SineClip("release", 0.2f);
    const vk::AudioClipPtr eject = vk::test::SineClip("eject", 0.2f);
};

TEST_F(WeaponAudioTest, SharedSourceIsPlainStereoAndSilentUntilAsked)
{
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->gameObject()->name(), "WeaponAudio");
    EXPECT_EQ(source->gameObject()->transform().parent()->gameObject().name(), "Range");
    EXPECT_FLOAT_EQ(source->spatialBlend, 0.0f);
    EXPECT_FALSE(source->IsPlaying());
    // Without a parent no source is built, and the caller gets null.
    EXPECT_EQ(WeaponAudio::BuildSharedSource(nullptr), nullptr);
}

TEST_F(WeaponAudioTest, EachEventPlaysItsClipAtItsVolume)
{
    ConfigureAll();
    controller->ShotFired.Invoke({0, 0, 0}, {0, 0, 1});
    controller->DryFire.Invoke();
    controller->SlideRacked.Invoke();
    controller->Reloaded.Invoke();
    controller->MagazineEjected.Invoke();
    // Events without a sound of their own.
    controller->OperationShotFired.Invoke();
    controller->ChamberRoundEjected.Invoke();
    controller->AmmoDepleted.Invoke();
    EXPECT_EQ(Log(), (PlayList{{"shot", 1.0f}, {"dry", 0.7f}, {"rack", 0.8f}, {"reload", 0.75f}, {"eject", 0.7f}}));
    for (const auto& r : world.engine().audio().playLog()) {
        EXPECT_EQ(r.sourceName(), "WeaponAudio");
        // Playing as one-shots is what lets sounds from the same source overlap.
        EXPECT_TRUE(r.oneShot);
        EXPECT_FLOAT_EQ(r.spatialBlend, 0.0f);
    }
}

TEST_F(WeaponAudioTest, MissingClipsFallBackToTheRackClip)
{
    // Reload, slide-release and eject clips are absent here. The substitute clip keeps the volume
    // of the event, so the same rack clip is heard at 0.75, 0.7 and 0.8.
    audio->Configure(controller, source, shot, dry, rack, nullptr, nullptr, nullptr);
    controller->Reloaded.Invoke();
    controller->MagazineEjected.Invoke();
    controller->SlideRacked.Invoke();
    EXPECT_EQ(Log(), (PlayList{{"rack", 0.75f}, {"rack", 0.7f}, {"rack", 0.8f}}));
}

TEST_F(WeaponAudioTest, MissingSourceOrClipIsSilent)
{
    // The shot clip given here is remembered although there is no source to play it on yet.
    audio->Configure(controller, nullptr, shot, nullptr, nullptr, nullptr, nullptr, nullptr);
    controller->ShotFired.Invoke({0, 0, 0}, {0, 0, 1});
    EXPECT_TRUE(Log().empty()) << "no source yet";

    // A null argument means keep what is there. This call adds only the source, and the shot below
    // works with the controller and clip from the first call.
    audio->Configure(nullptr, source, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    controller->DryFire.Invoke();
    controller->SlideRacked.Invoke();
    EXPECT_TRUE(Log().empty()) << "no dry-fire or rack clip";
    controller->ShotFired.Invoke({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Log(), (PlayList{{"shot", 1.0f}})) << "absent arguments kept the controller and the shot clip";

    // The component is not told that its source is gone. The next shot must notice this by itself
    // and stay silent, so the log keeps its single entry.
    world.scene().DestroyImmediate(source->gameObject());
    controller->ShotFired.Invoke({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Log().size(), 1u) << "the previous round's source went with its range";
}

TEST_F(WeaponAudioTest, RapidShotsOverlapEachWithItsOwnPitch)
{
    ConfigureAll();
    // No frame is stepped between the shots, so none of the five voices has had time to end.
    for (int i = 0; i < 5; ++i)
        controller->ShotFired.Invoke({0, 0, 0}, {0, 0, 1});
    const auto& log = world.engine().audio().playLog();
    ASSERT_EQ(log.size(), 5u);
    // A set drops equal values, so its size of five proves that each shot drew a pitch of its own.
    std::set<float> pitches;
    for (const auto& r : log) {
        EXPECT_GE(r.pitch, WeaponAudio::MinPitch);
        EXPECT_LE(r.pitch, WeaponAudio::MaxPitch);
        pitches.insert(r.pitch);
    }
    EXPECT_EQ(pitches.size(), 5u);
    EXPECT_EQ(world.engine().audio().VoiceCount(), 5) << "each shot rings on over the previous one";
}

TEST_F(WeaponAudioTest, BindingFollowsConfigureAndTheEnabledFlag)
{
    vk::SceneObject* other = world.scene().CreateObject("Other");
    WeaponController* second = other->AddComponent<WeaponController>();
    ConfigureAll();
    // Only the controller changes; the source and clips carry over from ConfigureAll, which is why
    // the second controller's shot is heard.
    audio->Configure(second, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    controller->ShotFired.Invoke({0, 0, 0}, {0, 0, 1});
    EXPECT_TRUE(Log().empty()) << "the old controller was let go";
    second->ShotFired.Invoke({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Log().size(), 1u);

    audio->SetEnabled(false);
    second->ShotFired.Invoke({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Log().size(), 1u) << "disabled: detached";
    // While disabled, the component just notes the new controller. Enabling it then attaches to
    // that one, so of the two shots fired afterwards one is logged and the count goes from 1 to 2.
    audio->Configure(controller, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    controller->ShotFired.Invoke({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Log().size(), 1u) << "configuring a disabled component does not attach it";
    audio->SetEnabled(true);
    controller->ShotFired.Invoke({0, 0, 0}, {0, 0, 1});
    second->ShotFired.Invoke({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Log().size(), 2u) << "enabled again: only the bound controller is heard";

    // Destroying the component must also take its listeners off the controller, which lives on and
    // raises the event once more.
    world.scene().DestroyImmediate(audio);
    controller->ShotFired.Invoke({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Log().size(), 2u);
}

// The whole road from gestures and the trigger through the controller's events to the sounds.
TEST_F(WeaponAudioTest, OperatingTheGunSoundsEachAction)
{
    vk::SceneObject* root = controller->gameObject();
    auto* gestures = root->AddComponent<ScriptedGestures>();
    auto* state = root->AddComponent<WeaponState>();
    auto* volume = world.scene().CreateObject("VolumeInputBridge")->AddComponent<VolumeButtonInput>();
    WeaponDefinition definition;
    // One round per magazine makes every loaded shot the last one, so the slide locks after it.
    definition.magazineSize = 1;
    state->ConfigureWeapon(&definition);
    state->ResetWeapon();
    // Ejecting and then racking leaves an empty chamber under a cocked hammer, the state in which
    // the first pull is a dry fire.
    state->TryEjectMagazine();
    bool ejected = false;
    state->RackSlide(ejected);
    controller->Configure(volume, gestures, state, nullptr, 0.2f);
    controller->ApplyWeaponDefinition(&definition, nullptr);
    controller->SetShotDispersionEnabled(false);
    volume->SetVolumeCaptureEnabled(true);
    // The controller obeys rack, insert and slide-release gestures only while the gun is side-on.
    gestures->SideOn();
    ConfigureAll();
    world.Step(1);
    // Drops whatever the setup frame may have logged, so the list below starts with the first
    // pull.
    world.engine().audio().ClearPlayLog();

    // The flag is up for a single frame. Left standing, it would be taken as a new gesture in the
    // next one.
    auto gesture = [&](bool RangeGestureInput::*flag) {
        gestures->Set(flag);
        world.Step(1);
        gestures->Clear();
    };
    // Waiting 0.3 s outlasts the 0.2 s cooldown. Two frames follow because the controller reads
    // the trigger the frame after the key set it.
    auto fire = [&] {
        world.StepSeconds(0.3);
        world.scene().PostMessage("VolumeInputBridge", "OnVolumeKey", "VolumeUp");
        world.Step(2);
    };

    fire();                            // empty chamber, hammer cocked
    gesture(ScriptedGestures::Insert); // seat a one-round magazine
    // Racking also cocks the hammer that the dry pull dropped; without it the next pull would be
    // refused.
    gesture(ScriptedGestures::Rack);   // chamber it
    fire();                            // the last round: the slide locks back
    ASSERT_TRUE(state->IsSlideLocked());
    ASSERT_TRUE(controller->RequestMagazineEject());
    gesture(ScriptedGestures::Insert);
    gesture(ScriptedGestures::Release); // slide release onto the fresh magazine
    EXPECT_EQ(Log(), (PlayList{{"dry", 0.7f},
                               {"reload", 0.75f},
                               {"rack", 0.8f},
                               {"shot", 1.0f},
                               {"eject", 0.7f},
                               {"reload", 0.75f},
                               {"release", 0.8f}}));

    // Without a slide-release clip the release sounds like a rack.
    audio->slideReleaseClip = nullptr;
    // The release chambered the only round, so this shot empties the gun and locks the slide
    // again, ready for another release.
    fire();
    ASSERT_TRUE(controller->RequestMagazineEject());
    gesture(ScriptedGestures::Insert);
    gesture(ScriptedGestures::Release);
    // A rack and a release raise the same event; this flag tells them apart and decides which clip
    // is played.
    ASSERT_TRUE(controller->LastSlideActionWasRelease());
    EXPECT_EQ(Log().back(), (Played{"rack", 0.8f}));
}

TEST_F(WeaponAudioTest, ConfigureForWeaponLoadsTheProfileClipsWithFallbacks)
{
    WeaponDefinition definition;
    definition.audio = std::make_shared<WeaponAudioProfile>();
    // Two ways to lack a clip: a path that leads to no file, and a path that is empty. Both must
    // still end in a playable clip.
    definition.audio->shotClipResourcePath = "Audio/no such shot";
    definition.audio->reloadClipResourcePath.clear();
    audio->ConfigureForWeapon(controller, source, &definition);
    ASSERT_TRUE(audio->shotClip);
    EXPECT_EQ(audio->shotClip->name(), "handgun shot") << "a missing clip falls back to the fixed path";
    ASSERT_TRUE(audio->dryFireClip && audio->rackClip && audio->reloadClip && audio->slideReleaseClip &&
                audio->magazineEjectClip);
    EXPECT_EQ(audio->dryFireClip->name(), "handgun click");
    EXPECT_EQ(audio->reloadClip->name(), "handgun release");

    // ConfigureForWeapon also binds the controller and source, so no separate Configure call is
    // needed before a shot sounds.
    controller->ShotFired.Invoke({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Log(), (PlayList{{"handgun shot", 1.0f}}));
}

} // namespace
} // namespace velkaro

namespace velkaro {
namespace {

TEST(WeaponAudioFallbackTest, AnInstallWithoutSoundFilesStillSounds)
{
    // The process id in the name keeps test runs at the same time from sharing, and deleting, one
    // folder.
    const auto empty = std::filesystem::temp_directory_path() / ("velkaro-noassets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    {
        // The world lives in an inner block so that it is gone before its asset folder is removed.
        vk::test::TestWorld world(empty);
        WeaponController* controller = world.scene().CreateObject("Root")->AddComponent<WeaponController>();
        auto* audio = controller->gameObject()->AddComponent<WeaponAudio>();
        // A null definition means there is no audio profile, so the clips come from the fixed
        // paths, and here those have no files either.
        audio->ConfigureForWeapon(controller, WeaponAudio::BuildSharedSource(&controller->transform()), nullptr);
        for (const vk::AudioClipPtr* clip : {&audio->shotClip, &audio->dryFireClip, &audio->rackClip,
                                             &audio->reloadClip, &audio->slideReleaseClip, &audio->magazineEjectClip})
            EXPECT_TRUE(*clip);
        // Clips made without a file still carry the usual names.
        EXPECT_EQ(audio->shotClip->name(), "handgun shot");
        EXPECT_EQ(audio->rackClip->name(), "handgun release");
    }
    std::filesystem::remove_all(empty);
}

} // namespace
} // namespace velkaro
