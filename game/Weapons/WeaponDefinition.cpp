/*
 * Load ignores its path and reports every definition as absent.
 */
#include "Weapons/WeaponDefinition.h"

namespace velkaro {

std::shared_ptr<WeaponDefinition> WeaponDefinition::Load(const std::string&) { return nullptr; }

} // namespace velkaro
