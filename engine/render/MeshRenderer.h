#pragma once
// Draws the mesh of the MeshFilter on the same object with one material per submesh (the last material
// repeats for further submeshes).
#include "engine/render/Renderer.h"

namespace vk {

class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
    const Mesh* PrepareMesh(const Camera& camera) override;
};

} // namespace vk
