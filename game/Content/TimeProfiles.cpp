/*
 * Keeps two independent time-profile choices, one for bullseye and one for plinking, and maps a
 * level to the table, index and settings key of its kind. Indices are clamped on loading, on
 * setting and again on reading, so a lookup stays inside its table whatever was stored. Levels of
 * the same kind share one choice.
 */
#include "Content/TimeProfiles.h"

#include "Content/ContentState.h"
#include "Content/GameConstants.h"
#include "Content/IdText.h"
#include "Content/RoundRules.h"
#include "Runtime/StoredSettings.h"
#include "engine/core/Format.h"

#include <algorithm>

namespace velkaro::RuntimeBootstrap {

namespace {

constexpr const char* BullseyeProfileKey = "gyro.round_time_profile.bullseye";
constexpr const char* PlinkingProfileKey = "gyro.round_time_profile.plinking";

int ClampIntoTable(int index, std::span<const RoundTimeProfile> table)
{
    // In a table of four, index 9 becomes 3 and -1 becomes 0. The empty case is split off because
    // std::clamp must not be given an upper bound of -1.
    return table.empty() ? 0 : std::clamp(index, 0, static_cast<int>(table.size()) - 1);
}

} // namespace

std::span<const RoundTimeProfile> GetTimeProfilesForLevel(const RangeLevelDefinition* level)
{
    // A calibration round counts as bullseye here, even on a plinking level.
    if (IsTimedPlinkingLevel(level))
        return PlinkingTimeProfiles;
    return BullseyeTimeProfiles;
}

int GetSelectedTimeProfileIndexForLevel(const RangeLevelDefinition* level)
{
    const int selected = IsTimedPlinkingLevel(level) ? contentState.selection.selectedPlinkingTimeProfileIndex : contentState.selection.selectedBullseyeTimeProfileIndex;
    return ClampIntoTable(selected, GetTimeProfilesForLevel(level));
}

void SetSelectedTimeProfileIndexForLevel(int index, const RangeLevelDefinition* level)
{
    const bool plinking = IsTimedPlinkingLevel(level);
    const int clamped = ClampIntoTable(index, GetTimeProfilesForLevel(level));
    (plinking ? contentState.selection.selectedPlinkingTimeProfileIndex : contentState.selection.selectedBullseyeTimeProfileIndex) = clamped;
    // Memory is already updated, so without a settings store the choice still holds for this run.
    if (vk::SettingsStore* settings = StoredSettings()) {
        settings->SetInt(plinking ? PlinkingProfileKey : BullseyeProfileKey, clamped);
        settings->Save();
    }
}

RoundTimeProfile GetActiveTimeProfile(const RangeLevelDefinition* level)
{
    const std::span<const RoundTimeProfile> table = GetTimeProfilesForLevel(level);
    // An empty table also yields index 0, which would be out of range below, so an untimed profile
    // is returned instead.
    if (table.empty())
        return {"none", "No timer", 0};
    return table[static_cast<std::size_t>(GetSelectedTimeProfileIndexForLevel(level))];
}

std::string FormatTimeProfileLabel(const RoundTimeProfile& profile)
{
    std::string label = TrimText(profile.label);
    if (label.empty())
        label = "No timer";
    // Durations this short cannot be a real round; they read as untimed.
    if (profile.durationSeconds > 0.1f)
        return vk::Format("{0} ({1}s)", label, vk::math::RoundHalfToEven(profile.durationSeconds));
    return label + " (No timer)";
}

void LoadTimeProfilePreferences()
{
    // A missing key keeps the index already in memory. The clamp below runs with or without a
    // store, and a corrected index is not written back until the player next chooses.
    if (vk::SettingsStore* settings = StoredSettings()) {
        contentState.selection.selectedBullseyeTimeProfileIndex = settings->GetInt(BullseyeProfileKey, contentState.selection.selectedBullseyeTimeProfileIndex);
        contentState.selection.selectedPlinkingTimeProfileIndex = settings->GetInt(PlinkingProfileKey, contentState.selection.selectedPlinkingTimeProfileIndex);
    }
    contentState.selection.selectedBullseyeTimeProfileIndex = ClampIntoTable(contentState.selection.selectedBullseyeTimeProfileIndex, BullseyeTimeProfiles);
    contentState.selection.selectedPlinkingTimeProfileIndex = ClampIntoTable(contentState.selection.selectedPlinkingTimeProfileIndex, PlinkingTimeProfiles);
}

} // namespace velkaro::RuntimeBootstrap
