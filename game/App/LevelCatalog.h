#pragma once
// The level and target catalogs and the selections restored at start-up. (Interim form: the complete
// catalogs and round rules replace this.)
#include "App/GameConfig.h"

namespace velkaro::RuntimeBootstrap {

void ResolveLevelCatalog(const GameConfig* config);
void ResolveTargetCatalog(const GameConfig* config);
void LoadTimeProfilePreferences();
void RestoreLastMenuSelections();
void ApplyLevelDistanceDefaults();

} // namespace velkaro::RuntimeBootstrap
