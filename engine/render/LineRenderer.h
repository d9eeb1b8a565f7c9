#pragma once
// A polyline drawn as a ribbon that faces the camera, its width and colour blended from start to end
// along its length, with optional round caps. Points are world positions (useWorldSpace) or local to
// the object. Without a material it draws with a shared unlit vertex-colour sprite material.
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace vk {

class LineRenderer : public Renderer {
public:
    LineRenderer();

    const std::vector<Vec3>& positions() const { return positions_; }
    void SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPosition(int index, Vec3 position);

    bool useWorldSpace = true;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::White(), endColor = Color::White();
    int numCapVertices = 0; // vertices of each round end cap (0: square ends)

    Bounds bounds() const override;
    const Mesh* PrepareMesh(const Camera& camera) override;
    Mat4 meshToWorldMatrix() const override;

private:
    std::vector<Vec3> positions_;
    Mesh mesh_{"Line"};
    MeshBuilder builder_;
    std::vector<float> along_; // distance of each point from the start, kept between builds
};

} // namespace vk
