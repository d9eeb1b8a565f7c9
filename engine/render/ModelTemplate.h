#pragma once
// A model template: a tree of named nodes with local placements, meshes and materials, read from a
// glTF 2.0 file (.glb or .gltf) and instantiated as scene objects as often as needed.
//
// Ownership: meshes and materials are shared (std::shared_ptr) between the template and every
// instance; renderers that change a material make their own copy (Renderer::material()). Templates are
// immutable once loaded and may be cached for the process.
//
// Beyond plain glTF, nodes may carry hints in their "extras" (the glTF place for application data):
//   "collider":  {"shape": "box"|"sphere"|"mesh", "center": [x,y,z], "size": [x,y,z], "radius": r,
//                 "trigger": bool}  - a collider on the instantiated object; none without the hint
//   "particles": {"duration", "loop", "lifetime": [min,max], "speed": [min,max], "size": [min,max],
//                 "color": [r,g,b,a], "rate", "burst", "radius", "gravity", "fadeOut", "maxParticles",
//                 "endSizeScale", "worldSpace",
//                 "material": index} - a particle emitter that plays once it starts
//   "active": false - the object is created inactive
// and materials may name their engine shader in extras {"shader": "Unlit"|"UnlitTransparent"|...}.
//
// Coordinates: glTF is right-handed with -x to the right; the engine is left-handed with +x to the
// right. Loading and writing mirror x (and flip texture v), so a file written here opens the right way
// round in any glTF viewer and the other way round.
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

class Resources;
class Scene;
class SceneObject;
class Transform;

enum class ModelColliderShape { Box, Sphere, Mesh };

struct ModelColliderHint {
    ModelColliderShape shape = ModelColliderShape::Box;
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    float radius = 0.5f;
    bool trigger = false;
};

struct ModelParticleHint {
    float duration = 0.1f;
    bool loop = false;
    Vec2 lifetime{0.05f, 0.05f};
    Vec2 speed{0, 0};
    Vec2 size{0.05f, 0.05f};
    Color color = Color::White();
    float rate = 0;
    int burst = 10;
    float radius = 0;
    float gravity = 0;
    bool fadeOut = true;
    float endSizeScale = 1;
    bool worldSpace = false; // particles stay where they were emitted when the object moves
    int maxParticles = 100;
    std::shared_ptr<Material> material; // none: a sprite material of `color`
};

struct ModelNode {
    std::string name;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    bool active = true;
    std::shared_ptr<Mesh> mesh;                        // none: an empty node (locator, group)
    std::vector<std::shared_ptr<Material>> materials;  // one per submesh
    std::optional<ModelColliderHint> collider;
    std::optional<ModelParticleHint> particles;
    std::vector<int> children; // indices into ModelTemplate::nodes
};

class ModelTemplate {
public:
    std::string name;
    std::vector<ModelNode> nodes;
    int root = -1; // the node that becomes the instance's root object

    // Adds a node under `parent` (-1: the root, which the first node added becomes) and returns its index.
    int AddNode(ModelNode node, int parent = -1);
    ModelNode& node(int index) { return nodes[static_cast<size_t>(index)]; }
    const ModelNode& node(int index) const { return nodes[static_cast<size_t>(index)]; }
    // First node with that exact name, or -1.
    int FindNode(std::string_view nodeName) const;

    // Creates one scene object per node (same names, placements and order) under `parent`, with a
    // MeshFilter and MeshRenderer where a node has a mesh, and colliders and emitters only where a node
    // asks for them. Returns the root object (none for an empty template).
    SceneObject* Instantiate(Scene& scene, Transform* parent = nullptr) const;

    // The model "<path>.glb" (else "<path>.gltf") under the resource root; absent, with the reason in
    // *error, when missing or unreadable. The caller logs and applies its fallback.
    static std::shared_ptr<ModelTemplate> Load(const Resources& resources, std::string_view path,
                                               std::string* error = nullptr);
    static std::shared_ptr<ModelTemplate> FromGlb(const std::vector<std::uint8_t>& bytes, std::string name,
                                                  std::string* error = nullptr);
    static std::shared_ptr<ModelTemplate> FromGltfText(std::string_view text, std::string name,
                                                       const std::filesystem::path& baseDirectory,
                                                       std::string* error = nullptr);

    // Binary glTF of this template (shared meshes and materials are written once).
    std::vector<std::uint8_t> ToGlb() const;
};

} // namespace vk
