#pragma once
// The weapon catalog of the session state. (Interim form: the complete catalog replaces this.)
#include "App/GameConfig.h"
#include "Weapons/WeaponDefinition.h"

namespace velkaro::RuntimeBootstrap {

void ResolveWeaponCatalog(const GameConfig* config);
// Never absent once the catalog is resolved.
std::shared_ptr<WeaponDefinition> GetActiveWeaponDefinition();

} // namespace velkaro::RuntimeBootstrap
