#pragma once
// What Content keeps for the session: the configuration and catalogs read at start-up, what the player
// has chosen for the next round, and the stored preferences. Content's catalog, selection and
// preference functions are the only writers; the layers above read it, and the session reaches it as
// RuntimeBootstrap::state.catalog, .selection and .preferences. Lives for the session and is touched
// only on the main thread; the session's ResetState brings it back to a fresh start.
#include "Content/PreferenceModes.h"

#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace velkaro {

struct WeaponDefinition;
struct RangeLevelDefinition;
struct TargetDefinition;
struct GameConfig;
class AimSolver;

// Written by BuildRuntimeScene (the configuration) and the catalog resolvers (WeaponCatalog.h,
// LevelCatalog.h, BuiltInTargets.h).
struct CatalogState {
    std::shared_ptr<GameConfig> activeConfig;
    std::vector<std::shared_ptr<WeaponDefinition>> availableWeapons;
    std::vector<std::shared_ptr<RangeLevelDefinition>> availableLevels;
    std::vector<std::shared_ptr<TargetDefinition>> availableTargets;
};

// Written by the selection functions (WeaponCatalog.h, LevelCatalog.h, PlinkingSelection.h,
// TimeProfiles.h, DrillCatalog.h, RoundRules.h); the menu and the session choose through them.
struct SelectionState {
    std::shared_ptr<WeaponDefinition> activeWeaponDefinition;
    std::shared_ptr<RangeLevelDefinition> activeLevelDefinition;
    std::shared_ptr<TargetDefinition> activeTargetDefinition;
    int activeWeaponIndex = 0, activeLevelIndex = 0, activeTargetIndex = 0;
    float targetDistance = 0; // metres; 0 is replaced by the level's default at start-up
    int activePlinkingTargetCount = 5;
    std::vector<std::string> selectedPlinkingTargetIds, selectedPlinkingBackRowTargetIds;
    int selectedBullseyeTimeProfileIndex = 0;
    int selectedPlinkingTimeProfileIndex = 1;
    bool debugSightAdjustActive = false; // the next round calibrates the sights (SelectCalibrationRound)
    // A calibration round is being shot (SetCalibrationRoundRunning, from its start to its end): such a
    // round is never a course, whatever its level.
    bool calibrationRoundRunning = false;
};

// Written by Preferences.h and VolumeAndTextPreferences.h only.
struct PreferenceState {
    GameplayScreenOrientationMode gameplayScreenOrientationMode = GameplayScreenOrientationMode::Normal;
    AimSensitivityMode aimSensitivityMode = AimSensitivityMode::Medium;
    GraphicsQualityMode graphicsQualityMode = GraphicsQualityMode::High;
    bool graphicsQualityUserOverride = false;
    int masterVolumePercent = 100;
    TextSizeMode textSizeMode = TextSizeMode::Normal;
    float playerEyeLevelMeters = 1.64f;
    vk::Ref<AimSolver> sensitivityAim; // the solver the sensitivity is applied to (ApplyAimSensitivityPreference)
};

struct ContentState {
    CatalogState catalog;
    SelectionState selection;
    PreferenceState preferences;
};

namespace RuntimeBootstrap {

inline ContentState contentState;

} // namespace RuntimeBootstrap
} // namespace velkaro
