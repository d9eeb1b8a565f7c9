/*
 * Spawns the gun's effect models briefly to hand their materials to the renderer, then passes on
 * the shared mark materials and the sound clips directly. Without an engine nothing happens; a
 * missing view or audio component skips only what it would have supplied.
 */
#include "Range/ShotEffectWarmUp.h"

#include "Targets/HitMarkMaterials.h"
#include "Weapons/WeaponAudio.h"
#include "Weapons/WeaponView.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"

#include <vector>

namespace velkaro {

namespace {

// Every material of the model as it is drawn where the gun spawns it, then the model goes again.
void WarmUpModel(vk::Scene& scene, vk::RenderSystem& renderer, const ModelTemplate& model, vk::Transform* parent)
{
    if (!model)
        return;
    vk::SceneObject* instance = model(scene, parent);
    if (!instance)
        return;
    std::vector<vk::Renderer*> renderers;
    instance->GetComponentsInChildren<vk::Renderer>(renderers, true);
    // Each material is readied for the layer of its own renderer, so a model with parts on several
    // layers is covered part by part.
    for (const vk::Renderer* r : renderers)
        for (const auto& material : r->sharedMaterials())
            renderer.WarmUp(material, r->gameObject()->layer());
    // Removed at once, not at the end of the frame; the pointers in renderers must not be used
    // from here on.
    scene.DestroyImmediate(instance);
}

} // namespace

void WarmUpShotEffects(vk::Scene& scene, WeaponView* view, const WeaponAudio* audio, int targetLayer)
{
    vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return;
    vk::RenderSystem& renderer = engine->renderer();
    if (view) {
        // Has to run before the templates are read: an empty one makes WarmUpModel return without
        // readying anything.
        view->EnsureEffectTemplates();
        const WeaponEffects& effects = view->Effects();
        vk::SceneObject* barrel = view->rig.locators.barrelLocation.Get();
        WarmUpModel(scene, renderer, effects.muzzleFlashModel, barrel ? &barrel->transform() : nullptr);
        WarmUpModel(scene, renderer, effects.casingModel, nullptr);
        WarmUpModel(scene, renderer, effects.liveRoundModel, nullptr);
    }
    // These come from HitMarkMaterials and not from the view, so they are readied even when view
    // is null.
    for (const auto* material : {&HitMarkMaterials::BulletHoleMaterial(), &HitMarkMaterials::BackerHoleMaterial(),
                                 &HitMarkMaterials::SurfaceHoleMaterial(), &HitMarkMaterials::SteelImpactMaterial()})
        renderer.WarmUp(*material, targetLayer);

    vk::AudioBackend& output = engine->audio().backend();
    if (view)
        output.Prepare(view->Effects().casingImpactClip);
    if (audio)
        for (const vk::AudioClipPtr* clip : {&audio->shotClip, &audio->dryFireClip, &audio->rackClip, &audio->reloadClip,
                                             &audio->slideReleaseClip, &audio->magazineEjectClip})
            output.Prepare(*clip);
}

} // namespace velkaro
