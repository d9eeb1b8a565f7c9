/*
 * Works out a round's limits from the active level, with the running calibration round, the active
 * drill and the time profile able to override it. Raw level values are never handed out as they
 * stand: lower bounds are forced first, upper bounds are raised to meet them, and defaults are
 * clamped between the two. Nearly every rule that differs between bullseye and plinking asks
 * IsTimedPlinkingLevel, so that one answer steers target counts, time profiles and the shot budget
 * together.
 */
#include "Content/RoundRules.h"

#include "Content/CatalogConstants.h"
#include "Content/ContentState.h"
#include "Content/DrillCatalog.h"
#include "Content/LevelCatalog.h"
#include "Content/PlinkingSelection.h"
#include "Content/RangeLevelDefinition.h"
#include "Content/WeaponDefinition.h"
#include "Runtime/StoredSettings.h"

#include <algorithm>

namespace velkaro::RuntimeBootstrap {

namespace {

constexpr const char* LastPlinkingTargetCountKey = "gyro.menu.last_plinking_target_count";

// The pointer is borrowed from the level catalog, which owns the definition. It can still be null
// when no level is active, so callers supply their own fallback.
const RangeLevelDefinition* LevelOrActive(const RangeLevelDefinition* level)
{
    return level ? level : GetActiveLevelDefinition().get();
}

} // namespace

bool IsTimedPlinkingLevel(const RangeLevelDefinition* level)
{
    // Tested before the level, so during a calibration round even a plinking level gets the
    // bullseye time profiles and loses the plinking target-count limits.
    if (contentState.selection.calibrationRoundRunning)
        return false;
    level = LevelOrActive(level);
    return level && level->gameMode == LevelGameMode::TimedPlinking;
}

void SetCalibrationRoundRunning(bool running) { contentState.selection.calibrationRoundRunning = running; }

int GetLevelShotsPerRound()
{
    const RangeLevelDefinition* level = LevelOrActive(nullptr);
    return level ? std::max(level->shotsPerRound, 1) : 10;
}

// A drill runs against its par, not against a round timer.
float GetLevelTimeLimitSeconds() { return GetActiveDrill() ? 0.0f : std::max(GetActiveTimeProfile().durationSeconds, 0.0f); }

int GetLevelMinimumDistanceYards()
{
    const RangeLevelDefinition* level = LevelOrActive(nullptr);
    // An asset minimum of 3 yards becomes 5; without a level the answer is 10.
    return level ? std::max(level->minimumDistanceYards, 5) : 10;
}

int GetLevelMaximumDistanceYards()
{
    const RangeLevelDefinition* level = LevelOrActive(nullptr);
    // Raised to the corrected minimum so the range is never inverted, which std::clamp in the
    // default distance requires. With a minimum of 3 and a maximum of 4, both ends become 5 and a
    // default of 25 becomes 5.
    return level ? std::max(level->maximumDistanceYards, GetLevelMinimumDistanceYards()) : 50;
}

int GetLevelDefaultDistanceYards()
{
    const RangeLevelDefinition* level = LevelOrActive(nullptr);
    return level ? std::clamp(level->defaultDistanceYards, GetLevelMinimumDistanceYards(), GetLevelMaximumDistanceYards()) : 25;
}

bool IsDistanceSelectionLockedByLevel()
{
    const RangeLevelDefinition* level = LevelOrActive(nullptr);
    return level && level->lockDistanceToDefault;
}

int GetLevelMinimumTargetCount()
{
    const RangeLevelDefinition* level = LevelOrActive(nullptr);
    if (!level)
        return 1;
    const int minimum = std::max(level->minimumTargetCount, 1);
    // The course limits also cap the minimum from above, which keeps it at or below the maximum
    // computed in the next function.
    return IsTimedPlinkingLevel(level) ? std::clamp(minimum, PlinkingTargetMinCount, PlinkingTargetMaxCount) : minimum;
}

int GetLevelMaximumTargetCount()
{
    const RangeLevelDefinition* level = LevelOrActive(nullptr);
    if (!level)
        return 1;
    const int maximum = std::max(level->maximumTargetCount, GetLevelMinimumTargetCount());
    return IsTimedPlinkingLevel(level) ? std::min(maximum, PlinkingTargetMaxCount) : maximum;
}

int GetLevelDefaultTargetCount()
{
    const RangeLevelDefinition* level = LevelOrActive(nullptr);
    return level ? std::clamp(level->defaultTargetCount, GetLevelMinimumTargetCount(), GetLevelMaximumTargetCount()) : 1;
}

bool IsTargetCountSelectionLockedByLevel()
{
    const RangeLevelDefinition* level = LevelOrActive(nullptr);
    return level && level->lockTargetCount;
}

bool IsTargetSelectionLockedByLevel()
{
    const RangeLevelDefinition* level = LevelOrActive(nullptr);
    return level && level->lockTargetSelection && !IsTimedPlinkingLevel(level);
}

void ApplyLevelTargetCountDefaults()
{
    if (IsTimedPlinkingLevel())
        NormalizeTimedPlinkingTargetSelections(false); // which counts the course's plates
    else
        CountActivePlinkingTargets(false);
}

void SaveLastPlinkingTargetCount()
{
    vk::SettingsStore* settings = StoredSettings();
    if (!settings)
        return;
    // Only the stored number is clamped; the count in memory stays as it is.
    settings->SetInt(LastPlinkingTargetCountKey,
                     std::clamp(contentState.selection.activePlinkingTargetCount, GetLevelMinimumTargetCount(), GetLevelMaximumTargetCount()));
    settings->Save();
}

RoundShotBudget GetLevelRoundShotBudget(const RangeLevelDefinition* level, const WeaponDefinition* weaponDefinition)
{
    level = LevelOrActive(level);
    // Comes before the drill check, so sight adjustment and plinking stay unlimited even with a
    // drill active. A weapon with 7 shots per round gives 8 x 7 = 56, raised to 60; one with 10
    // gives 80; no weapon gives 480.
    if (contentState.selection.debugSightAdjustActive || IsTimedPlinkingLevel(level))
        return {weaponDefinition ? std::max(8 * std::max(weaponDefinition->shotsPerRound, 1), 60) : 480, false};
    if (const auto drill = GetActiveDrill())
        return {drill->shotCount, true};
    return {level ? std::max(level->shotsPerRound, 1) : 10, true};
}

} // namespace velkaro::RuntimeBootstrap
