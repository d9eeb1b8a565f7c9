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

// Messages go to stderr so that stdout carries the JSON line alone and can be piped straight into
// a parser.
void Note(const std::string& message) { std::cerr << "[rules] " << message << std::endl; }

// The active level is dereferenced unchecked, so this may be called only once the level catalog
// has been resolved.
std::string ActiveLevelId() { return GetActiveLevelDefinition()->levelId; }

void SelectCourseOfSize(int count)
{
    // The return value is the size of the course really selected. If 0 is asked for and 1 comes
    // back, the two differ and the note names both the allowed range and the 1 in use.
    const int used = SelectFirstTimedPlinkingTargets(count);
    if (used != count)
        Note("A course holds 1 to " + std::to_string(TimedPlinkingSelectionMaxCount) + " plates; using " + std::to_string(used) + ".");
    // Runs for an accepted count and an adjusted one alike, after the selection has settled.
    ApplyLevelTargetCountDefaults();
}

// The optionals keep "not given" apart from a given value: a time profile of 0 is a real choice,
// while an empty one leaves the restored selection alone.
struct RulesOptions {
    std::optional<std::string> level, target;
    std::optional<float> distanceYards;
    std::string distanceText; // as given, for the note when it is rounded
    std::optional<int> timeProfile, plinkingCount;
};

// Binds each option to its field in `v`. The callbacks keep a reference to `v`, so it has to
// outlive the parsing.
void DeclareRules(SimOptions& o, RulesOptions& v)
{
    o.Flag("--rules", "print the rules");
    o.Text("--level", "ID", "level id", v.level);
    o.Text("--target", "ID", "target id", v.target);
    // A custom reader, because the number and the text as typed are both needed. Nothing is stored
    // when the text is not a number.
    o.Value("--distance-yards", "N", "distance in yards", [&v](const std::string& s) {
        float yards = 0;
        std::string fault = SimOptions::ReadNumber("--distance-yards", s, yards);
        if (fault.empty()) {
            v.distanceYards = yards;
            v.distanceText = s;
        }
        // An empty string means the value was accepted; other text is the message for the user.
        return fault;
    });
    o.Int("--time-profile", "I", "time profile index", v.timeProfile);
    o.Int("--plinking-count", "N", "number of plinking targets", v.plinkingCount);
}

// Works in three stages that must stay in this order: resolve the catalogs and restored
// selections, lay the given choices over them, then configure a weapon and read the derived round
// back. A refused choice gives a note and not an error, so the exit code is 0 even when something
// fell back.
int RunRules(const RulesOptions& options)
{
    SimSession session("");
    state.catalog.activeConfig = ResolveGameConfig(nullptr);
    // A plain pointer into the config that `state` owns; it is good only while activeConfig is not
    // replaced.
    GameConfig* config = state.catalog.activeConfig.get();
    const auto& level = options.level;
    // The wish goes into the config before the catalogs are resolved. Whether it was taken shows
    // only afterwards, when the active level's id is compared with it.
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
    if (options.plinkingCount) {
        if (IsTimedPlinkingLevel())
            SelectCourseOfSize(*options.plinkingCount);
        else
            Note("--plinking-count applies to timed plinking levels; level '" + ActiveLevelId() + "' plays one target.");
    }
    // Only a target from the active level's own list is set. Otherwise the target already active
    // stays, and the note names it.
    if (const auto& target = options.target) {
        const auto offered = GetTargetOptionsForActiveLevel();
        const auto it = std::find_if(offered.begin(), offered.end(), [&](const auto& t) { return IdsMatch(t->targetId, *target); });
        if (it != offered.end())
            SetActiveTargetDefinition(*it);
        else
            Note("Level '" + ActiveLevelId() + "' does not offer target '" + *target + "'; using '" +
                 GetResolvedGameplayTargetDefinition()->targetId + "'.");
    }
    if (options.distanceYards) {
        RuntimeBootstrap::SelectTargetDistance(*options.distanceYards * YardToMeters);
        ApplyLevelDistanceDefaults();
    }
    // Yards are computed back from the stored metres, so this is the distance really in play and
    // not the one asked for. Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14.
    const int yards = vk::math::RoundHalfToEven(state.selection.targetDistance / YardToMeters);
    // Catches rounding as well as a distance changed by the selection: 12.5 asked for and 12 in
    // play prints "Distance 12.5 yd plays as 12 yd."
    if (options.distanceYards && static_cast<float>(yards) != *options.distanceYards)
        Note("Distance " + options.distanceText + " yd plays as " + std::to_string(yards) + " yd.");
    if (const auto timeProfile = options.timeProfile) {
        SetSelectedTimeProfileIndexForLevel(*timeProfile);
        // The index is read back after setting, since a differing value is the only sign that the
        // choice was not taken.
        if (GetSelectedTimeProfileIndexForLevel() != *timeProfile)
            Note("No time profile " + std::to_string(*timeProfile) + "; using " + std::to_string(GetSelectedTimeProfileIndexForLevel()) + ".");
    }

    // The round start's order: weapon first, then the round rules on top.
    const auto weapon = GetActiveWeaponDefinition();
    WeaponState* weaponState = session.engine().scene().CreateObject("Weapon")->AddComponent<WeaponState>();
    weaponState->ConfigureWeapon(weapon.get());
    ApplyLevelRoundRulesToWeaponState(weaponState, nullptr, weapon.get());

    const bool plinking = IsTimedPlinkingLevel();
    // The ordered type prints the keys in the order they are assigned below, which keeps the
    // output stable for comparing runs.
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
    // Outside timed plinking the two lists are written as empty arrays, so a reader finds the same
    // keys in both game modes.
    out["plinkingTargetIds"] = plinking ? state.selection.selectedPlinkingTargetIds : std::vector<std::string>{};
    out["backRowTargetIds"] = plinking ? state.selection.selectedPlinkingBackRowTargetIds : std::vector<std::string>{};
    std::cout << out.dump() << std::endl;
    return 0;
}

SimCommandRegistration registration({"--rules"}, "the round the given menu choices derive, as JSON", &DeclareRules, &RunRules);

} // namespace
} // namespace velkaro::sim
