#pragma once
// Two comfort preferences beside the others (Preferences.h): the master volume, applied to every sound
// the game plays, and the text size of the menus and the heads-up display. The values live in
// RuntimeBootstrap::contentState.preferences (masterVolumePercent, textSizeMode); each is stored under a "gyro." key and
// the store is flushed after every write. Loaded at start-up with the other preferences; the menu's
// settings view shows the labels and cycles them, and each change is applied at once.
#include "Content/PreferenceModes.h"

#include <string>

namespace vk {
class Canvas;
}

namespace velkaro::RuntimeBootstrap {

inline constexpr const char* MasterVolumeKey = "gyro.audio.master_volume_percent";
inline constexpr const char* TextSizeModeKey = "gyro.ui.text_size_mode";

// The menu's steps, loudest first; a stored value between them is kept as it is.
inline constexpr int MasterVolumeSteps[] = {100, 75, 50, 25, 0};
// How much larger the large text is.
inline constexpr float LargeTextScale = 1.25f;

// Reads the stored volume (default 100, clamped into 0..100) and text size (0 Normal, anything else
// Large), and applies the volume.
void LoadVolumeAndTextPreferences();

void SaveMasterVolumePreference(int percent); // clamped into 0..100
void SaveTextSizePreference(TextSizeMode mode);

// The running engine's sound at the stored volume.
void ApplyMasterVolumePreference();
// A canvas's text at the stored size (the menu and the heads-up display call it when they are built,
// the menu again when the player changes the size).
void ApplyTextSizePreference(vk::Canvas& canvas);
float GetTextScale(TextSizeMode mode);

// Menu toggles: the next step (after 0 back to 100) / the other size; stored and applied.
void CycleMasterVolumePreference();
void ToggleTextSizePreference();

// Labels (rich text: bold and line feed).
std::string GetMasterVolumeLabel(int percent);
std::string GetTextSizeLabel(TextSizeMode mode);

} // namespace velkaro::RuntimeBootstrap
