#pragma once
// The level and target catalogs of the session (RuntimeBootstrap::contentState: availableLevels,
// availableTargets, the active indices and cached definitions) and the selection of the active level
// and target. Start-up resolves the catalogs once (ResolveLevelCatalog, ResolveTargetCatalog), then
// restores the stored selections (RestoreLastMenuSelections, ApplyLevelDistanceDefaults); afterwards
// only the menu changes the selection. A level or target argument that is absent means the active one.
#include "Content/GameConfig.h"
#include "Content/RangeLevelDefinition.h"
#include "Content/TargetDefinition.h"
#include "Content/TimeProfiles.h"

#include <memory>
#include <string_view>
#include <vector>

namespace velkaro::RuntimeBootstrap {

// The built-in level used when no level asset exists (created at run time, never saved).
std::shared_ptr<RangeLevelDefinition> CreateFallbackLevelDefinition();

// Rebuilds availableLevels from the config's list, else the assets under "Content/Levels", else the
// fallback level; activates the config's selectedLevelId (or the first) and writes the active id back
// into the config in memory.
void ResolveLevelCatalog(GameConfig* config);
// Rebuilds availableTargets (config list, else assets, else the three fallback targets), brings "b6"
// and the eight plinking targets to their built-in values, activates the wanted target, loads the
// stored course and aligns the target and target count with the active level.
void ResolveTargetCatalog(GameConfig* config);

std::shared_ptr<RangeLevelDefinition> GetActiveLevelDefinition();
// Makes the level active, writes its id into the config and stores it as the last level.
void SetActiveLevelDefinition(const std::shared_ptr<RangeLevelDefinition>& definition);
void SaveLastLevelPreference();

// First catalog target whose trimmed id matches ignoring case; absent for a blank id or no match.
std::shared_ptr<TargetDefinition> FindTargetDefinitionById(std::string_view targetId);
std::shared_ptr<TargetDefinition> GetActiveTargetDefinition();
// Makes the target active and writes its id into the config (in memory only).
void SetActiveTargetDefinition(const std::shared_ptr<TargetDefinition>& definition);
// Calibration target in calibration mode, the active target on a timed plinking level, the level's
// reactive target (FindLevelReactiveTarget) where it has one, else "b6".
std::shared_ptr<TargetDefinition> GetResolvedGameplayTargetDefinition();
// Brings the active target in line with the active level's options (course or bullseye).
void AlignActiveTargetWithLevel();

// Menu cycling; false when there is nothing to cycle through.
bool TrySelectActiveLevelRelative(int delta);
bool TrySelectActiveTargetRelative(int delta);

// The course's targets on a timed plinking level; the level's reactive target where it has one; else
// just the B6 bullseye.
std::vector<std::shared_ptr<TargetDefinition>> GetTargetOptionsForLevel(const RangeLevelDefinition* level = nullptr);
// A bullseye-mode level built around one reactive target: its default target when that is not paper
// (the shipped "indoor_range_watermelon"); absent for every other level.
std::shared_ptr<TargetDefinition> FindLevelReactiveTarget(const RangeLevelDefinition* level);
std::vector<std::shared_ptr<TargetDefinition>> GetTargetOptionsForActiveLevel();
// Catalog entries for TimedPlinkingTargetOrder, in that order, skipping missing ones.
std::vector<std::shared_ptr<TargetDefinition>> GetTimedPlinkingTargetOptions();

// Start-up: the stored last level, with its target and distance, and the target count it gives.
void RestoreLastMenuSelections();
// Brings targetDistance (metres) to whole yards inside the active level's distance range.
void ApplyLevelDistanceDefaults();
// The distance the next round is shot at, in metres, as chosen (the menu, a drill, the last round's).
// The selection's only way to change it.
void SelectTargetDistance(float meters);
// Whether the next round calibrates the sights: chosen at the menu's start, taken back when the round
// ends. The selection's only way to change it.
void SelectCalibrationRound(bool calibrate);

} // namespace velkaro::RuntimeBootstrap
