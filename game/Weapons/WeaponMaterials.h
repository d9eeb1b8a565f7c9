#pragma once
// The Glock 19's own materials ("Materials/Glock19_Main", "Materials/Glock19_Ammo"), put on every drawn
// part of its model, of its magazines and of its ejected rounds; the other weapons keep their models'
// materials. Loaded once per process on first use (class-wide), called by the weapon view's parts
// whenever they create or bind a copy of a model.
#include <memory>

namespace vk {
class Material;
class SceneObject;
} // namespace vk

namespace velkaro {

class WeaponMaterials {
public:
    // Nothing unless glock19.
    static void Apply(vk::SceneObject* object, bool glock19);

    static inline std::shared_ptr<vk::Material> glockMainMaterial, glockAmmoMaterial;
};

} // namespace velkaro
