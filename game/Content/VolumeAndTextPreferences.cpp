/*
 * Keeps the master volume and text size in contentState.preferences and copies changes to the
 * settings store. Values are clamped or reduced to a known mode before they enter that state.
 * Saving and applying are separate steps: a saved volume reaches the engine only through
 * ApplyMasterVolumePreference, and a saved text size reaches a canvas only through
 * ApplyTextSizePreference. With no store or no engine the in-memory values still change.
 */
#include "Content/VolumeAndTextPreferences.h"

#include "Content/ContentState.h"
#include "Runtime/StoredSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace velkaro::RuntimeBootstrap {

namespace {

// Without a settings store the write is skipped, and the new value lasts only as long as the
// in-memory state.
void Store(const char* key, int value)
{
    if (vk::SettingsStore* store = StoredSettings()) {
        store->SetInt(key, value);
        store->Save();
    }
}

} // namespace

void LoadVolumeAndTextPreferences()
{
    vk::SettingsStore* store = StoredSettings();
    contentState.preferences.masterVolumePercent = std::clamp(store ? store->GetInt(MasterVolumeKey, 100) : 100, 0, 100);
    contentState.preferences.textSizeMode = store && store->GetInt(TextSizeModeKey, 0) != 0 ? TextSizeMode::Large : TextSizeMode::Normal;
    ApplyMasterVolumePreference();
}

void SaveMasterVolumePreference(int percent)
{
    contentState.preferences.masterVolumePercent = std::clamp(percent, 0, 100);
    Store(MasterVolumeKey, contentState.preferences.masterVolumePercent);
}

void SaveTextSizePreference(TextSizeMode mode)
{
    contentState.preferences.textSizeMode = mode == TextSizeMode::Large ? TextSizeMode::Large : TextSizeMode::Normal;
    Store(TextSizeModeKey, static_cast<int>(contentState.preferences.textSizeMode));
}

void ApplyMasterVolumePreference()
{
    // The cast precedes the division, so 75 gives 0.75; integer division would turn everything
    // below 100 into 0.
    if (vk::Engine* engine = vk::Engine::Current())
        engine->audio().SetMasterVolume(static_cast<float>(contentState.preferences.masterVolumePercent) / 100.0f);
}

float GetTextScale(TextSizeMode mode) { return mode == TextSizeMode::Large ? LargeTextScale : 1.0f; }

void ApplyTextSizePreference(vk::Canvas& canvas) { canvas.textScale = GetTextScale(contentState.preferences.textSizeMode); }

void CycleMasterVolumePreference()
{
    // The next step below the current volume; from silence (or below every step) back to full.
    int next = MasterVolumeSteps[0];
    // Relies on the steps falling: the first one below the current volume is also the nearest. A
    // volume of 60 gives 50; 0 finds none and next stays 100.
    for (int step : MasterVolumeSteps)
        if (step < contentState.preferences.masterVolumePercent) {
            next = step;
            break;
        }
    // Save before applying, because applying reads the volume back from the state.
    SaveMasterVolumePreference(next);
    ApplyMasterVolumePreference();
}

void ToggleTextSizePreference()
{
    SaveTextSizePreference(contentState.preferences.textSizeMode == TextSizeMode::Large ? TextSizeMode::Normal : TextSizeMode::Large);
}

std::string GetMasterVolumeLabel(int percent)
{
    const int p = std::clamp(percent, 0, 100);
    return "Master Volume: <b>" + (p == 0 ? std::string("Off") : std::to_string(p) + "%") +
           "</b>\nLoudness of every sound in the game";
}

std::string GetTextSizeLabel(TextSizeMode mode)
{
    return mode == TextSizeMode::Large ? "Text Size: <b>Large</b>\nBigger text in the menus and during a round"
                                       : "Text Size: <b>Normal</b>\nBigger text in the menus and during a round";
}

} // namespace velkaro::RuntimeBootstrap
