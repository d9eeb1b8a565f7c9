/*
 * Replaces a renderer's first material, or gives the renderer a private copy of it on demand.
 */
#include "engine/render/Renderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"

namespace vk {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_.front() = std::move(material);
    ownsFirstMaterial_ = false;
}

Material* Renderer::material()
{
    // A missing or null first material gets a fresh default, which needs no copying.
    if (materials_.empty() || !materials_.front()) {
        SetSharedMaterial(std::make_shared<Material>(ShaderKind::Lit, "Default"));
    } else if (!ownsFirstMaterial_) {
        auto copy = std::make_shared<Material>(*materials_.front());
        copy->SetName(copy->name() + " (Instance)");
        materials_.front() = std::move(copy);
    }
    // Set after both branches, because SetSharedMaterial resets the flag to false.
    ownsFirstMaterial_ = true;
    return materials_.front().get();
}

Mat4 Renderer::meshToWorldMatrix() const { return transform().localToWorldMatrix(); }

} // namespace vk
