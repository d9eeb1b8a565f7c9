/*
 * Checks that the volume and text size preferences survive the trip between the settings store,
 * the shared state and the engine. Loading clamps what is stored and passes the volume on to the
 * audio system as a fraction. The menu actions change the state and write the store, while the
 * text size reaches a canvas through a separate apply call.
 */
#include "support/TestWorld.h"

#include "Content/VolumeAndTextPreferences.h"
#include "Session/RuntimeBootstrapState.h"

#include "engine/audio/AudioSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"

#include <gtest/gtest.h>

#include <optional>

namespace velkaro {
namespace {

namespace rb = RuntimeBootstrap;

class VolumeAndTextPreferencesTest : public ::testing::Test {
protected:
    // The preferences live outside the fixture, so they are reset on both sides of a test;
    // otherwise one test's values would leak into the next.
    VolumeAndTextPreferencesTest() { rb::ResetState(); }
    ~VolumeAndTextPreferencesTest() override { rb::ResetState(); }
    vk::SettingsStore& store() { return world.engine().settings(); }
    vk::test::TestWorld world;
};

TEST_F(VolumeAndTextPreferencesTest, StoredValuesLoadClampedAndTheVolumeReachesTheSound)
{
    struct Case {
        std::optional<int> volume, textSize;
        int percent;
        TextSizeMode mode;
    };
    // Missing keys give 100 percent and normal text. Volume is clamped to 0 to 100, so 140 reads
    // 100 and -20 reads 0. For text size 0 is normal, and the other stored values here, even -1,
    // read as large.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 100, TextSizeMode::Normal},
        {50, 1, 50, TextSizeMode::Large},
        {0, 0, 0, TextSizeMode::Normal},
        {140, 7, 100, TextSizeMode::Large},
        {-20, -1, 0, TextSizeMode::Large},
    };
    for (const Case& c : cases) {
        // Without this the first case's missing keys could not be told from leftovers, and later
        // cases would inherit values.
        store().DeleteAll();
        if (c.volume)
            store().SetInt(rb::MasterVolumeKey, *c.volume);
        if (c.textSize)
            store().SetInt(rb::TextSizeModeKey, *c.textSize);
        rb::LoadVolumeAndTextPreferences();
        EXPECT_EQ(rb::state.preferences.masterVolumePercent, c.percent) << c.volume.value_or(-99);
        EXPECT_EQ(rb::state.preferences.textSizeMode, c.mode) << c.textSize.value_or(-99);
        EXPECT_FLOAT_EQ(world.engine().audio().masterVolume(), float(c.percent) / 100) << c.volume.value_or(-99);
    }
}

TEST_F(VolumeAndTextPreferencesTest, TheMenuTogglesStepStoreAndApply)
{
    rb::LoadVolumeAndTextPreferences();
    // 100 -> 75 -> 50 -> 25 -> Off -> 100; a stored 60 goes on to the next step below it.
    for (int expected : {75, 50, 25, 0, 100}) {
        rb::CycleMasterVolumePreference();
        EXPECT_EQ(rb::state.preferences.masterVolumePercent, expected);
        // A second store opened on the same file sees only what has reached the disk, so a value
        // held just in memory fails here.
        EXPECT_EQ(vk::SettingsStore(store().file()).GetInt(rb::MasterVolumeKey, -1), expected) << "flushed";
        EXPECT_FLOAT_EQ(world.engine().audio().masterVolume(), float(expected) / 100);
    }
    // 60 is not one of the steps, so this checks that cycling looks for the next lower step
    // instead of needing an exact match.
    rb::SaveMasterVolumePreference(60);
    rb::CycleMasterVolumePreference();
    EXPECT_EQ(rb::state.preferences.masterVolumePercent, 50);

    vk::Canvas* canvas = vk::ui::CreateCanvas(world.scene(), "Menu", nullptr, {1080, 1920}, 0.5f);
    rb::ToggleTextSizePreference();
    EXPECT_EQ(rb::state.preferences.textSizeMode, TextSizeMode::Large);
    EXPECT_EQ(vk::SettingsStore(store().file()).GetInt(rb::TextSizeModeKey, -1), 1);
    rb::ApplyTextSizePreference(*canvas);
    EXPECT_FLOAT_EQ(canvas->textScale, rb::LargeTextScale);
    rb::ToggleTextSizePreference();
    rb::ApplyTextSizePreference(*canvas);
    EXPECT_FLOAT_EQ(canvas->textScale, 1.0f);
}

} // namespace
} // namespace velkaro
