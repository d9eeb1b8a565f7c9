#pragma once
// Ammunition and effect models built in code at true scale: a magazine of each pistol with its
// cartridges as direct children ("Cartridge_01" ... from the top, each with "Casing" and "Bullet"
// parts; origin at the base plate's bottom, +y up the magazine, bullets toward +z), the live round and
// the fired casing of .45 ACP and 9 mm (origin at the case head, bullet toward +z, with a box collider
// hint so an ejected one tumbles at its own size), and the muzzle flash (three particle bursts, no
// mesh, so it vanishes with its particles).
#include "engine/render/ModelTemplate.h"

#include <memory>
#include <string>

namespace velkaro {

enum class CartridgeKind { Acp45, Luger9mm };

std::shared_ptr<vk::ModelTemplate> BuildMagazineModel(CartridgeKind kind);
std::shared_ptr<vk::ModelTemplate> BuildLiveRoundModel(CartridgeKind kind);
std::shared_ptr<vk::ModelTemplate> BuildCasingModel(CartridgeKind kind);
std::shared_ptr<vk::ModelTemplate> BuildMuzzleFlashModel();

} // namespace velkaro
