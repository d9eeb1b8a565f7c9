/*
 * Looks up the shot budget for the level and weapon and hands its shot count and per-round limit
 * flag to the weapon state; a null state ends the call early.
 */
#include "Session/WeaponRoundRules.h"

#include "Content/RoundRules.h"
#include "Weapons/WeaponState.h"

namespace velkaro::RuntimeBootstrap {

void ApplyLevelRoundRulesToWeaponState(WeaponState* weaponState, const RangeLevelDefinition* level,
                                       const WeaponDefinition* weaponDefinition)
{
    if (!weaponState)
        return;
    const RoundShotBudget budget = GetLevelRoundShotBudget(level, weaponDefinition);
    weaponState->ConfigureRound(budget.shots, budget.limitedPerRound);
}

} // namespace velkaro::RuntimeBootstrap
