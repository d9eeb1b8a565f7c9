#pragma once
// Round time profiles: the bullseye and plinking tables (RuntimeBootstrap::BullseyeTimeProfiles,
// PlinkingTimeProfiles), the player's selected profile for each kind of level and its menu label.
// The selections are stored under "gyro.round_time_profile.bullseye" / ".plinking" and loaded once at
// start-up. A level argument that is absent means the active level.
#include "Content/RoundTimeProfile.h"

#include <span>
#include <string>

namespace velkaro {
struct RangeLevelDefinition;
}

namespace velkaro::RuntimeBootstrap {

std::span<const RoundTimeProfile> GetTimeProfilesForLevel(const RangeLevelDefinition* level = nullptr);
int GetSelectedTimeProfileIndexForLevel(const RangeLevelDefinition* level = nullptr);
// Clamps the index into the level's table, selects it and stores it.
void SetSelectedTimeProfileIndexForLevel(int index, const RangeLevelDefinition* level = nullptr);
// The selected profile; ("none", "No timer", 0) for an empty table.
RoundTimeProfile GetActiveTimeProfile(const RangeLevelDefinition* level = nullptr);
// "Rapid Fire (40s)", "Slow Fire (No timer)".
std::string FormatTimeProfileLabel(const RoundTimeProfile& profile);
// Start-up: both stored indices, clamped into their tables.
void LoadTimeProfilePreferences();

} // namespace velkaro::RuntimeBootstrap
