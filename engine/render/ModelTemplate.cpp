/*
 * Turns a template's node tree into scene objects, and builds that tree node by node.
 * Instantiation walks depth first from the root: each object gets its placement, then its drawing,
 * collider and particle components, then its children. Nodes refer to each other by index into one
 * vector, so links survive its growth while references to nodes do not. Meshes and the materials
 * stored in the template are handed over as shared pointers, not copied.
 */
#include "engine/render/ModelTemplate.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace vk {
namespace {

// The node must have a collider hint, since it is dereferenced unchecked; CreateNode tests for it.
void AddCollider(SceneObject& object, const ModelNode& node)
{
    const ModelColliderHint& hint = *node.collider;
    Collider* collider = nullptr;
    switch (hint.shape) {
    case ModelColliderShape::Box: {
        auto* box = object.AddComponent<BoxCollider>();
        box->SetSize(hint.size);
        collider = box;
        break;
    }
    case ModelColliderShape::Sphere: {
        auto* sphere = object.AddComponent<SphereCollider>();
        sphere->SetRadius(hint.radius);
        collider = sphere;
        break;
    }
    case ModelColliderShape::Mesh: {
        // Leaves before adding a component, so a mesh hint on a node without a mesh produces no
        // collider at all.
        if (!node.mesh)
            return;
        auto* mesh = object.AddComponent<MeshCollider>();
        mesh->SetMesh(node.mesh->vertices(), node.mesh->triangles());
        collider = mesh;
        break;
    }
    }
    collider->SetCenter(hint.center);
    collider->SetTrigger(hint.trigger);
}

void AddParticles(SceneObject& object, const ModelParticleHint& hint)
{
    auto* particles = object.AddComponent<ParticleSystem>();
    particles->duration = hint.duration;
    particles->loop = hint.loop;
    particles->startLifetime = {hint.lifetime.x, hint.lifetime.y};
    particles->startSpeed = {hint.speed.x, hint.speed.y};
    particles->startSize = {hint.size.x, hint.size.y};
    particles->startColor = hint.color;
    particles->rateOverTime = hint.rate;
    // Only the hint's burst may remain, and a count of zero or less means none.
    particles->bursts.clear();
    if (hint.burst > 0)
        particles->bursts.push_back({0, hint.burst});
    particles->shapeRadius = hint.radius;
    particles->gravityModifier = hint.gravity;
    particles->fadeOut = hint.fadeOut;
    particles->endSizeScale = hint.endSizeScale;
    particles->simulationSpace = hint.worldSpace ? ParticleSimulationSpace::World : ParticleSimulationSpace::Local;
    particles->maxParticles = hint.maxParticles;
    std::shared_ptr<Material> material = hint.material;
    if (!material) {
        // This fallback is made on each call, so every instance gets its own material, while one
        // given in the hint is shared.
        material = std::make_shared<Material>(ShaderKind::Sprite, "Particles");
        material->color = hint.color;
    }
    particles->SetSharedMaterial(std::move(material));
}

// The root has depth 0 and nodes at depth 64 still get an object but no children, so at most 65
// levels are built. Child indices out of range, or equal to the node itself, are skipped.
SceneObject* CreateNode(Scene& scene, const ModelTemplate& model, int index, Transform* parent, int depth)
{
    const ModelNode& node = model.node(index);
    SceneObject* object = scene.CreateObject(node.name, parent);
    Transform& t = object->transform();
    t.SetLocalPosition(node.position);
    t.SetLocalRotation(node.rotation);
    t.SetLocalScale(node.scale);
    if (node.mesh) {
        object->AddComponent<MeshFilter>()->SetSharedMesh(node.mesh);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterials(node.materials.empty()
                                         ? std::vector<std::shared_ptr<Material>>{std::make_shared<Material>()}
                                         : node.materials);
    }
    if (node.collider)
        AddCollider(*object, node);
    if (node.particles)
        AddParticles(*object, *node.particles);
    // A malformed file could make a node its own ancestor; the depth cap keeps that from recursing forever.
    if (depth < 64)
        for (int child : node.children)
            if (child >= 0 && child < static_cast<int>(model.nodes.size()) && child != index)
                CreateNode(scene, model, child, &t, depth + 1);
    // Deactivation comes last, when the components and the whole subtree already exist.
    if (!node.active)
        object->SetActive(false);
    return object;
}

} // namespace

int ModelTemplate::AddNode(ModelNode node, int parent)
{
    // The index is taken before the push, so it names the new node. The first node becomes root
    // whatever parent is given; after that, adding B with no parent puts it under node 0, and
    // adding C with parent 1 puts it under B. A parent must already exist, because node() does not
    // check its index.
    const int index = static_cast<int>(nodes.size());
    nodes.push_back(std::move(node));
    if (root < 0)
        root = index;
    else
        this->node(parent < 0 ? root : parent).children.push_back(index);
    return index;
}

int ModelTemplate::FindNode(std::string_view nodeName) const
{
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == nodeName)
            return static_cast<int>(i);
    // As a parent for AddNode, this -1 would mean the root, so test it first.
    return -1;
}

SceneObject* ModelTemplate::Instantiate(Scene& scene, Transform* parent) const
{
    // The fields are public, so root may be unset or out of range here.
    if (root < 0 || root >= static_cast<int>(nodes.size()))
        return nullptr;
    return CreateNode(scene, *this, root, parent, 0);
}

} // namespace vk
