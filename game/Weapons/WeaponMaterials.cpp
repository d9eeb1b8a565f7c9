#include "Weapons/WeaponMaterials.h"

#include "Weapons/WeaponModelSearch.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <vector>

namespace velkaro {

void WeaponMaterials::Apply(vk::SceneObject* object, bool glock19)
{
    if (!object || !glock19)
        return;
    if (vk::Engine* engine = vk::Engine::Current()) {
        if (!glockMainMaterial)
            glockMainMaterial = vk::Material::Load(engine->resources(), "Materials/Glock19_Main");
        if (!glockAmmoMaterial)
            glockAmmoMaterial = vk::Material::Load(engine->resources(), "Materials/Glock19_Ammo");
    }
    if (!glockMainMaterial && !glockAmmoMaterial)
        return;
    for (vk::Renderer* r : model_search::AllUnder<vk::Renderer>(object)) {
        const bool ammo = model_search::IsAmmoName(r->gameObject()->name());
        std::shared_ptr<vk::Material> chosen = ammo && glockAmmoMaterial ? glockAmmoMaterial : glockMainMaterial;
        if (!chosen)
            chosen = glockAmmoMaterial;
        std::vector<std::shared_ptr<vk::Material>> slots(std::max<size_t>(r->sharedMaterials().size(), 1), chosen);
        r->SetSharedMaterials(std::move(slots));
    }
}

} // namespace velkaro
