#pragma once
// Ammunition and effect models built in code at true scale: a magazine of each pistol with its
// cartridges as direct children ("Cartridge_01" ... from the top, each with "Casing" and "Bullet"
// parts; origin at the base plate's bottom, +y up the magazine, bullets toward +z), the live round and
// the fired casing of .45 ACP and 9 mm (origin at the case head, bullet toward +z, with a box collider
// hint so an ejected one tumbles at its own size), and the muzzle flash (a burst of textured flash
// sprites and a few puffs of smoke, no mesh, so it vanishes with its particles).
#include "engine/render/ModelTemplate.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>

namespace velkaro {

enum class CartridgeKind { Acp45, Luger9mm };

std::shared_ptr<vk::ModelTemplate> BuildMagazineModel(CartridgeKind kind);
std::shared_ptr<vk::ModelTemplate> BuildLiveRoundModel(CartridgeKind kind);
std::shared_ptr<vk::ModelTemplate> BuildCasingModel(CartridgeKind kind);
std::shared_ptr<vk::ModelTemplate> BuildMuzzleFlashModel();

// The flash's textures (RGBA, square): a five-petalled star of flame around a white core, and a soft
// noisy puff of smoke; and the unlit blended material that draws a particle with one of them.
std::shared_ptr<vk::Texture2D> MuzzleFlashTexture(int size = 64);
std::shared_ptr<vk::Texture2D> SmokePuffTexture(int size = 32);
std::shared_ptr<vk::Material> EffectSpriteMaterial(const char* name, std::shared_ptr<vk::Texture2D> texture);

} // namespace velkaro
