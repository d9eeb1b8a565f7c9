#pragma once
// The round start's step that puts the level's shot budget (RoundRules.h) on the weapon state.
namespace velkaro {

struct RangeLevelDefinition;
struct WeaponDefinition;
class WeaponState;

namespace RuntimeBootstrap {

// GetLevelRoundShotBudget(level, weaponDefinition) as the weapon state's round; nothing without a state.
void ApplyLevelRoundRulesToWeaponState(WeaponState* weaponState, const RangeLevelDefinition* level,
                                       const WeaponDefinition* weaponDefinition);

} // namespace RuntimeBootstrap
} // namespace velkaro
