#pragma once
// Holds the mesh a MeshRenderer on the same object draws (shared; several filters may use one mesh).
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace vk {

class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    bool WantsUpdate() const override { return false; }

private:
    std::shared_ptr<Mesh> mesh_;
};

} // namespace vk
