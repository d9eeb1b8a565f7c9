#pragma once
// The rules a round derives from the active level (and, for the shot budget, the weapon): shot
// budget, timer, distance range in yards, target-count range and what the menu may change. The menu
// reads them to offer choices; the range session (StartRange) applies them when a round begins.
// A level argument that is absent means the active level.

namespace velkaro {
struct RangeLevelDefinition;
struct WeaponDefinition;
} // namespace velkaro

namespace velkaro::RuntimeBootstrap {

// False while a calibration round runs, whatever the level says.
bool IsTimedPlinkingLevel(const RangeLevelDefinition* level = nullptr);
// The range session says when a calibration round starts and when it ends.
void SetCalibrationRoundRunning(bool running);

int GetLevelShotsPerRound();
// Seconds of the active time profile; 0 means the round has no timer.
float GetLevelTimeLimitSeconds();

int GetLevelMinimumDistanceYards();
int GetLevelMaximumDistanceYards();
int GetLevelDefaultDistanceYards();
bool IsDistanceSelectionLockedByLevel();

int GetLevelMinimumTargetCount();
int GetLevelMaximumTargetCount();
int GetLevelDefaultTargetCount();
bool IsTargetCountSelectionLockedByLevel();
bool IsTargetSelectionLockedByLevel();

// Recounts activePlinkingTargetCount for the active level: the course selection on a plinking level, else
// one target (CountActivePlinkingTargets).
void ApplyLevelTargetCountDefaults();
// Stores activePlinkingTargetCount, clamped into the level's range.
void SaveLastPlinkingTargetCount();

// The round's shot budget: a bullseye round (or a drill) ends after its shots; a plinking or calibration
// round is not limited, its budget only bounds the spare magazines. An absent weapon definition counts
// as none. The round start hands it to the weapon state (WeaponRoundRules.h).
struct RoundShotBudget {
    int shots = 10;
    bool limitedPerRound = true;
};
RoundShotBudget GetLevelRoundShotBudget(const RangeLevelDefinition* level, const WeaponDefinition* weaponDefinition);

} // namespace velkaro::RuntimeBootstrap
