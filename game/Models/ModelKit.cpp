/*
 * Assembles a ModelTemplate node by node and hands out the materials its parts wear. The
 * constructor creates the root, the Add methods append nodes and return their indices, and those
 * indices serve as parents, mesh sources or collider targets in later calls, so a node must exist
 * before it is referred to. Finish moves the template out, after which the kit must not be used
 * again.
 */
#include "Models/ModelKit.h"

#include <array>

namespace velkaro {

ModelKit::ModelKit(std::string rootName) : model_(std::make_shared<vk::ModelTemplate>())
{
    // Copied here before the name is moved into the root node below; swapping the two would leave
    // the template unnamed.
    model_->name = rootName;
    vk::ModelNode root;
    root.name = std::move(rootName);
    // Added first, so the root is node 0, which builders rely on when they attach a collider to
    // it.
    model_->AddNode(std::move(root));
}

int ModelKit::AddPart(const std::string& name, vk::MeshBuilder& content, ModelFinish finish, int parent,
                      vk::Vec3 localPosition, vk::Quat localRotation)
{
    vk::ModelNode node;
    node.name = name;
    node.position = localPosition;
    node.rotation = localRotation;
    node.mesh = std::make_shared<vk::Mesh>(name);
    // Empties the builder into the new mesh, so the caller can start the next part with the same
    // one.
    content.ApplyTo(*node.mesh);
    node.materials = {MaterialFor(finish)};
    return model_->AddNode(std::move(node), parent);
}

int ModelKit::AddInstance(const std::string& name, int meshSource, int parent, vk::Vec3 localPosition,
                          vk::Quat localRotation)
{
    vk::ModelNode node;
    node.name = name;
    node.position = localPosition;
    node.rotation = localRotation;
    // Copies the pointer, not the geometry: a later change to this mesh shows in the source and in
    // its other instances. The source must be a node that has a mesh, not an empty.
    node.mesh = model_->node(meshSource).mesh;
    node.materials = model_->node(meshSource).materials;
    return model_->AddNode(std::move(node), parent);
}

int ModelKit::AddEmpty(const std::string& name, int parent, vk::Vec3 localPosition, vk::Quat localRotation)
{
    vk::ModelNode node;
    node.name = name;
    node.position = localPosition;
    node.rotation = localRotation;
    return model_->AddNode(std::move(node), parent);
}

void ModelKit::SetBoxCollider(int node, vk::Vec3 center, vk::Vec3 size)
{
    vk::ModelColliderHint hint;
    hint.shape = vk::ModelColliderShape::Box;
    hint.center = center;
    hint.size = size;
    // Replaces any hint set earlier, so a node keeps one collider, box or sphere.
    model_->node(node).collider = hint;
}

void ModelKit::SetSphereCollider(int node, vk::Vec3 center, float radius)
{
    vk::ModelColliderHint hint;
    hint.shape = vk::ModelColliderShape::Sphere;
    hint.center = center;
    hint.radius = radius;
    model_->node(node).collider = hint;
}

std::shared_ptr<vk::Material> ModelKit::MaterialFor(ModelFinish finish)
{
    // Rows are picked by the enumerator's value, so they must stay in ModelFinish's order: Brass
    // is 3 and takes the fourth row, smoothness 0.62. A new finish needs a row at its own position
    // and both array sizes raised.
    struct Finish {
        const char* name;
        float smoothness, metallic;
    };
    // Metal/roughness as a surface of each kind has it (smoothness = 1 - roughness): bluing is a thin
    // polished oxide, parkerising (and a nitrided slide) a matte phosphate grey, paint, polymer, oiled
    // wood and rubber are not metal at all.
    static constexpr std::array<Finish, 10> finishes{{{"Velkaro_BluedSteel", 0.58f, 0.9f},
                                                      {"Velkaro_Polymer", 0.32f, 0},
                                                      {"Velkaro_PolishedSteel", 0.72f, 1},
                                                      {"Velkaro_Brass", 0.62f, 1},
                                                      {"Velkaro_Copper", 0.55f, 1},
                                                      {"Velkaro_Wood", 0.38f, 0},
                                                      {"Velkaro_PaintedSteel", 0.3f, 0},
                                                      {"Velkaro_Rubber", 0.08f, 0},
                                                      {"Velkaro_Fruit", 0.5f, 0},
                                                      {"Velkaro_ParkerisedSteel", 0.34f, 0.75f}}};
    // Lives as long as the program, so models built at different times share one material per
    // finish. Altering a returned material therefore alters every part that wears it; copy it
    // first to vary one.
    static std::array<std::shared_ptr<vk::Material>, 10> cache;
    const auto index = static_cast<size_t>(finish);
    // Made on first request, so finishes nobody asks for are not created.
    if (!cache[index]) {
        auto material = std::make_shared<vk::Material>(vk::ShaderKind::Lit, finishes[index].name);
        material->smoothness = finishes[index].smoothness;
        material->metallic = finishes[index].metallic;
        cache[index] = material;
    }
    return cache[index];
}

} // namespace velkaro
