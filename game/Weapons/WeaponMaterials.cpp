/*
 * Puts the Glock 19's two materials over the renderers of a model. Apply fetches them into the
 * class-wide statics and hands them to ApplyGlockMaterials, which asks ChooseGlockMaterial about
 * each renderer and fills its slots with the answer. On the way WithOwnSurface may swap that
 * answer for a merged copy, so that a part's own normal map survives the override.
 */
#include "Weapons/WeaponMaterials.h"

#include "Weapons/WeaponModelSearch.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace velkaro {

namespace {

// Metallic enough to read as bare or finished steel rather than plastic.
constexpr float MetalFinish = 0.5f;

// The Glock's finish over a part, keeping the surface maps the part's own material carried (the
// grip's stipple, the cases' turning): one copy for each pair, made once.
std::shared_ptr<vk::Material> WithOwnSurface(const std::shared_ptr<vk::Material>& chosen, const std::shared_ptr<vk::Material>& own)
{
    // Without a normal map on the part there is nothing to carry over, and a chosen material that
    // has its own normal map keeps it.
    if (!own || !own->normalTexture || chosen->normalTexture || chosen == own)
        return chosen;
    struct Made {
        std::shared_ptr<vk::Material> chosen, own, material; // the first two held so their addresses stay theirs
    };
    static std::map<std::pair<const vk::Material*, const vk::Material*>, Made> made;
    Made& entry = made[{chosen.get(), own.get()}];
    if (!entry.material) {
        auto m = std::make_shared<vk::Material>(*chosen);
        m->normalTexture = own->normalTexture;
        m->normalScale = own->normalScale;
        if (!m->mainTexture)
            m->mainTexture = own->mainTexture;
        // Tiling and offset come from the part even when the main texture stays the chosen one's,
        // because the part's normal map was used with them.
        m->mainTextureScale = own->mainTextureScale;
        m->mainTextureOffset = own->mainTextureOffset;
        entry = {chosen, own, m};
    }
    return entry.material;
}

} // namespace

void WeaponMaterials::Apply(vk::SceneObject* object, bool glock19)
{
    if (!object || !glock19)
        return;
    if (vk::Engine* engine = vk::Engine::Current()) {
        // The test is for null, not for a first call, so a load that gave nothing is tried again
        // next time.
        if (!glockMainMaterial)
            glockMainMaterial = vk::Material::Load(engine->resources(), "Materials/Glock19_Main");
        if (!glockAmmoMaterial)
            glockAmmoMaterial = vk::Material::Load(engine->resources(), "Materials/Glock19_Ammo");
    }
    ApplyGlockMaterials(object, glockMainMaterial, glockAmmoMaterial);
}

void WeaponMaterials::ApplyGlockMaterials(vk::SceneObject* object, const std::shared_ptr<vk::Material>& main,
                                          const std::shared_ptr<vk::Material>& ammo)
{
    if (!object || (!main && !ammo))
        return;
    for (vk::Renderer* r : model_search::AllUnder<vk::Renderer>(object))
        if (std::shared_ptr<vk::Material> chosen = ChooseGlockMaterial(*r, main, ammo)) {
            chosen = WithOwnSurface(chosen, r->sharedMaterial());
            // A renderer that lists no materials still gets one slot; one with three gets the same
            // material three times.
            std::vector<std::shared_ptr<vk::Material>> slots(std::max<size_t>(r->sharedMaterials().size(), 1), chosen);
            r->SetSharedMaterials(std::move(slots));
        }
}

std::shared_ptr<vk::Material> WeaponMaterials::ChooseGlockMaterial(const vk::Renderer& renderer,
                                                                   const std::shared_ptr<vk::Material>& main,
                                                                   const std::shared_ptr<vk::Material>& ammo)
{
    // Names are tested before metal, so a metallic case still takes the ammo material.
    if (model_search::IsAmmoName(renderer.gameObject()->name()))
        return ammo ? ammo : main;
    const std::shared_ptr<vk::Material> own = renderer.sharedMaterial();
    // The default material counts as having none. A metallic value of 0.5 keeps the part's finish,
    // 0.49 does not.
    if (own && own != vk::Primitives::DefaultMaterial() && own->metallic >= MetalFinish)
        return nullptr;
    return main ? main : ammo;
}

} // namespace velkaro
