// Rules mode: resolve the catalogs as start-up does, apply the given menu choices and print the round
// they derive, as one JSON line.
//   velkaro-sim --rules [--level ID] [--target ID] [--distance-yards N] [--time-profile I] [--plinking-count N]
// A choice the game would not accept falls back as the menu's rules do; each fallback is named on stderr.
#include "SimCommand.h"
#include "SimSession.h"

#include "Content/CatalogConstants.h"
#include "Content/IdText.h"
#include "Content/LevelCatalog.h"
#include "Content/PlinkingSelection.h"
#include "Content/RoundRules.h"
#include "Content/TimeProfiles.h"
#include "Content/WeaponCatalog.h"
#include "Session/RuntimeBootstrap.h"
#include "Session/WeaponRoundRules.h"
#include "Weapons/WeaponState.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>

namespace velkaro::sim {
namespace {

using namespace RuntimeBootstrap;

void Note(const std::string& message) { std::cerr << "[rules] " << message << std::endl; }

std::string ActiveLevelId() { return GetActiveLevelDefinition()->levelId; }

// The first `count` plates of the menu's order become the course, as if picked one by one.
void SelectCourseOfSize(int count)
{
    const auto options = GetTimedPlinkingTargetOptions();
    const int wanted = std::clamp(count, 1, std::min<int>(TimedPlinkingSelectionMaxCount, static_cast<int>(options.size())));
    if (wanted != count)
        Note("A course holds 1 to " + std::to_string(TimedPlinkingSelectionMaxCount) + " plates; using " + std::to_string(wanted) + ".");
    state.selection.selectedPlinkingTargetIds.clear();
    state.selection.selectedPlinkingBackRowTargetIds.clear();
    for (int i = 0; i < wanted; ++i)
        state.selection.selectedPlinkingTargetIds.push_back(options[static_cast<std::size_t>(i)]->targetId);
    NormalizeTimedPlinkingTargetSelections(false);
    ApplyLevelTargetCountDefaults();
}

int RunRules(const SimArgs& args)
{
    std::string error;
    float distanceYards = 0;
    int timeProfile = 0, plinkingCount = 0;
    if (!args.GetFloat("--distance-yards", distanceYards, error) || !args.GetInt("--time-profile", timeProfile, error) ||
        !args.GetInt("--plinking-count", plinkingCount, error))
        return UsageError(error);

    SimSession session("");
    state.catalog.activeConfig = ResolveGameConfig(nullptr);
    GameConfig* config = state.catalog.activeConfig.get();
    const auto level = args.Get("--level");
    if (level)
        config->selectedLevelId = *level;

    // Start-up's catalog and selection steps.
    ResolveWeaponCatalog(config);
    ResolveLevelCatalog(config);
    ResolveTargetCatalog(config);
    LoadTimeProfilePreferences();
    RestoreLastMenuSelections();
    ApplyLevelDistanceDefaults();
    if (level && !IdsMatch(ActiveLevelId(), *level))
        Note("Unknown level '" + *level + "'; using '" + ActiveLevelId() + "'.");

    // The menu's choices.
    // The course first: settling it makes its first plate the active target.
    if (args.Has("--plinking-count")) {
        if (IsTimedPlinkingLevel())
            SelectCourseOfSize(plinkingCount);
        else
            Note("--plinking-count applies to timed plinking levels; level '" + ActiveLevelId() + "' plays one target.");
    }
    if (const auto target = args.Get("--target")) {
        const auto options = GetTargetOptionsForActiveLevel();
        const auto it = std::find_if(options.begin(), options.end(), [&](const auto& t) { return IdsMatch(t->targetId, *target); });
        if (it != options.end())
            SetActiveTargetDefinition(*it);
        else
            Note("Level '" + ActiveLevelId() + "' does not offer target '" + *target + "'; using '" +
                 GetResolvedGameplayTargetDefinition()->targetId + "'.");
    }
    if (args.Has("--distance-yards")) {
        RuntimeBootstrap::SelectTargetDistance(distanceYards * YardToMeters);
        ApplyLevelDistanceDefaults();
    }
    const int yards = vk::math::RoundHalfToEven(state.selection.targetDistance / YardToMeters);
    if (args.Has("--distance-yards") && static_cast<float>(yards) != distanceYards)
        Note("Distance " + args.GetOr("--distance-yards", "") + " yd plays as " + std::to_string(yards) + " yd.");
    if (args.Has("--time-profile")) {
        SetSelectedTimeProfileIndexForLevel(timeProfile);
        if (GetSelectedTimeProfileIndexForLevel() != timeProfile)
            Note("No time profile " + std::to_string(timeProfile) + "; using " + std::to_string(GetSelectedTimeProfileIndexForLevel()) + ".");
    }

    // The round start's order: weapon first, then the round rules on top.
    const auto weapon = GetActiveWeaponDefinition();
    WeaponState* weaponState = session.engine().scene().CreateObject("Weapon")->AddComponent<WeaponState>();
    weaponState->ConfigureWeapon(weapon.get());
    ApplyLevelRoundRulesToWeaponState(weaponState, nullptr, weapon.get());

    const bool plinking = IsTimedPlinkingLevel();
    nlohmann::ordered_json out;
    out["levelId"] = ActiveLevelId();
    out["targetId"] = GetResolvedGameplayTargetDefinition()->targetId;
    out["gameMode"] = plinking ? "TimedPlinking" : "Bullseye";
    out["limitShots"] = weaponState->limitShotsPerRound;
    out["shotsPerRound"] = weaponState->shotsPerRound;
    out["timeLimitSeconds"] = GetLevelTimeLimitSeconds();
    out["timeProfileLabel"] = FormatTimeProfileLabel(GetActiveTimeProfile());
    out["distanceYards"] = yards;
    out["targetCount"] = state.selection.activePlinkingTargetCount;
    out["plinkingTargetIds"] = plinking ? state.selection.selectedPlinkingTargetIds : std::vector<std::string>{};
    out["backRowTargetIds"] = plinking ? state.selection.selectedPlinkingBackRowTargetIds : std::vector<std::string>{};
    std::cout << out.dump() << std::endl;
    return 0;
}

SimCommandRegistration registration("--rules", &RunRules, "the round the given menu choices derive, as JSON",
    {{"--rules", "", "print the rules"},
     {"--level", "ID", "level id"},
     {"--target", "ID", "target id"},
     {"--distance-yards", "N", "distance in yards"},
     {"--time-profile", "I", "time profile index"},
     {"--plinking-count", "N", "number of plinking targets"}});

} // namespace
} // namespace velkaro::sim
