#pragma once
// The Glock 19's own materials ("Materials/Glock19_Main", "Materials/Glock19_Ammo") on its model, its
// magazines and its ejected rounds; the other weapons keep their models' materials. Loaded once per
// process on first use (class-wide), called by the weapon view's parts whenever they create or bind a
// copy of a model. The menu's preview and the range's gun take the same choice (ChooseGlockMaterial), so
// the Glock looks the same in both.
#include <memory>

namespace vk {
class Material;
class Renderer;
class SceneObject;
} // namespace vk

namespace velkaro {

class WeaponMaterials {
public:
    // Nothing unless glock19.
    static void Apply(vk::SceneObject* object, bool glock19);
    // Every renderer under `object` with the Glock's choice below.
    static void ApplyGlockMaterials(vk::SceneObject* object, const std::shared_ptr<vk::Material>& main,
                                    const std::shared_ptr<vk::Material>& ammo);
    // What one renderer of a Glock model draws with: rounds take the ammo material; the polymer (every
    // part whose own material is not metal, or that has none) takes the main one; metal parts keep their
    // own finish (the parkerised slide and barrel, the steel slide stop), which a single polymer material
    // over the whole gun would hide. Either override stands in for the other when one is missing;
    // nullptr: keep the part's own material.
    static std::shared_ptr<vk::Material> ChooseGlockMaterial(const vk::Renderer& renderer,
                                                             const std::shared_ptr<vk::Material>& main,
                                                             const std::shared_ptr<vk::Material>& ammo);

    static inline std::shared_ptr<vk::Material> glockMainMaterial, glockAmmoMaterial;
};

} // namespace velkaro
