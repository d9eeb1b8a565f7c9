#pragma once
// The built-in shapes: a unit box (centred, side 1), a sphere of diameter 1, a unit quad in the xy
// plane facing -z (vertices +-0.5, UV 0..1), and a cylinder of diameter 1 and height 2 along y.
// Create makes a scene object with a MeshFilter, a MeshRenderer using a shared white lit material and
// the matching collider (box, sphere, or a mesh collider for the quad and the cylinder); the meshes are
// built once and shared by every primitive of the kind.
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>

namespace vk {

class Scene;
class SceneObject;
class Transform;

enum class PrimitiveType { Box, Sphere, Quad, Cylinder };

class Primitives {
public:
    static SceneObject* Create(Scene& scene, PrimitiveType type, std::string name, Transform* parent = nullptr);
    static const std::shared_ptr<Mesh>& GetMesh(PrimitiveType type);
    // The unit box with each face split into a grid whose cells are at most `cell` long once the box is
    // scaled to `size` (at most 64 a side): large surfaces lit per vertex carry a spot light's cone.
    // With `growth`, a cell is `cell` + growth x its distance from `from` (a point in the unit box's
    // terms) along each axis: a surface seen from there keeps its cells about as large on screen far
    // away as near, where equal cells would shrink into slivers that cost the rasteriser without
    // showing more of the light.
    static std::shared_ptr<Mesh> TessellatedBox(Vec3 size, float cell, float growth = 0, Vec3 from = {0, 0, 0});
    // The material new primitives share (white, lit).
    static const std::shared_ptr<Material>& DefaultMaterial();
};

} // namespace vk
