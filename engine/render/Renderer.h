#pragma once
// Base of every component that draws something (mesh renderers, line renderers, world-space text,
// particle systems). It holds the materials (one per submesh, shared unless material() made a private
// copy) and the sorting order; the render system asks it for its world bounds and its mesh each frame.
// Drawn when enabled and active, by the cameras whose culling mask has the object's layer.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

#include <memory>
#include <vector>

namespace vk {

class Camera;
class Material;
class Mesh;

class Renderer : public Component {
public:
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) { materials_ = std::move(materials); }
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of its first material, made on first use, so changes touch no one else.
    // Creates a default lit material when there is none.
    Material* material();

    int sortingOrder = 0;        // within a render queue, higher draws later (on top)
    bool castShadows = false;    // kept for callers; no shadows are drawn

    // World-space box around what is drawn (empty, zero-sized at the object, when nothing is).
    virtual Bounds bounds() const = 0;
    // The mesh to draw for this camera, rebuilt here when it depends on the view (billboards); none
    // when there is nothing to draw. Called by the render system just before drawing.
    virtual const Mesh* PrepareMesh(const Camera& camera) = 0;
    // Object-to-world matrix of the prepared mesh.
    virtual Mat4 meshToWorldMatrix() const;

    bool WantsUpdate() const override { return false; }

private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool ownsFirstMaterial_ = false;
};

} // namespace vk
