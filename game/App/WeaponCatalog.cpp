/*
 * Fills the session state's weapon list with a default when it is empty and hands out the active
 * weapon, resolving on demand.
 */
#include "App/WeaponCatalog.h"

#include "App/RuntimeBootstrapState.h"

namespace velkaro::RuntimeBootstrap {

void ResolveWeaponCatalog(const GameConfig*)
{
    if (state.availableWeapons.empty())
        state.availableWeapons.push_back(std::make_shared<WeaponDefinition>());
    // Resolving again puts the selection back on the first weapon.
    state.activeWeaponIndex = 0;
    state.activeWeaponDefinition = state.availableWeapons.front();
}

std::shared_ptr<WeaponDefinition> GetActiveWeaponDefinition()
{
    if (!state.activeWeaponDefinition)
        ResolveWeaponCatalog(state.activeConfig.get());
    return state.activeWeaponDefinition;
}

} // namespace velkaro::RuntimeBootstrap
