/*
 * Makes sure the shared state holds at least one level and one target, then makes the first of
 * each the active one.
 */
#include "App/LevelCatalog.h"

#include "App/RuntimeBootstrapState.h"
#include "Content/RangeLevelDefinition.h"
#include "Content/TargetDefinition.h"

namespace velkaro::RuntimeBootstrap {

void ResolveLevelCatalog(const GameConfig*)
{
    // Calling front() on an empty vector is undefined, so a default definition has to go in first.
    if (state.availableLevels.empty())
        state.availableLevels.push_back(std::make_shared<RangeLevelDefinition>());
    state.activeLevelDefinition = state.availableLevels.front();
}

void ResolveTargetCatalog(const GameConfig*)
{
    if (state.availableTargets.empty())
        state.availableTargets.push_back(std::make_shared<TargetDefinition>());
    state.activeTargetDefinition = state.availableTargets.front();
}

void LoadTimeProfilePreferences() {}
void RestoreLastMenuSelections() {}
void ApplyLevelDistanceDefaults() {}

} // namespace velkaro::RuntimeBootstrap
