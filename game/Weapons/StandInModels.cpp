/*
 * Builds simple weapon models out of engine primitives, for use where real model assets are not at
 * hand. The builder functions create an unscaled root object and hang drawn parts and empty
 * locator nodes under it through two small helpers, one for parts and one for nodes. Materials
 * come from accessor functions that create each one on first use and hand the same instance to
 * later callers. Positions and sizes are in metres, and several numbers depend on each other,
 * above all those of the sights and their locators. The caller receives the root of what was built
 * in the scene.
 */
#include "Weapons/StandInModels.h"

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"

#include <memory>

namespace velkaro::StandInModels {
namespace {

// Makes a new lit material on each call; the sharing comes from the static variable in each
// accessor that calls it.
std::shared_ptr<vk::Material> SharedMaterial(const char* name, vk::Color colour, float smoothness, float metallic)
{
    auto m = std::make_shared<vk::Material>(vk::ShaderKind::Lit, name);
    m->color = colour;
    m->smoothness = smoothness;
    m->metallic = metallic;
    return m;
}

// The static is initialised once, on the first call, and then holds its reference until the
// program ends. Changing a property of the returned material changes it on all parts that use it,
// in every model built so far.
const std::shared_ptr<vk::Material>& Steel()
{
    static const auto m = SharedMaterial("StandInSteel", {0.16f, 0.165f, 0.18f, 1}, 0.35f, 0.3f);
    return m;
}
const std::shared_ptr<vk::Material>& DarkSteel()
{
    static const auto m = SharedMaterial("StandInDarkSteel", {0.07f, 0.07f, 0.075f, 1}, 0.2f, 0.2f);
    return m;
}
const std::shared_ptr<vk::Material>& GripMaterial()
{
    static const auto m = SharedMaterial("StandInGrip", {0.24f, 0.13f, 0.07f, 1}, 0.15f, 0);
    return m;
}
const std::shared_ptr<vk::Material>& Brass()
{
    static const auto m = SharedMaterial("StandInBrass", {0.78f, 0.6f, 0.26f, 1}, 0.6f, 0.6f);
    return m;
}
const std::shared_ptr<vk::Material>& Copper()
{
    static const auto m = SharedMaterial("StandInCopper", {0.72f, 0.4f, 0.25f, 1}, 0.5f, 0.5f);
    return m;
}
const std::shared_ptr<vk::Material>& SightDot()
{
    // Unlit, so the dot keeps its pale colour whatever the scene's lighting; the lambda lets the
    // static be filled in one initialisation.
    static const std::shared_ptr<vk::Material> m = [] {
        auto mat = std::make_shared<vk::Material>(vk::ShaderKind::Unlit, "StandInSightDot");
        mat->color = {0.95f, 0.95f, 0.9f, 1};
        return mat;
    }();
    return m;
}

// A drawn part without a collider of its own: the model's colliders are chosen by whoever uses it.
vk::SceneObject* Part(vk::Scene& scene, vk::Transform* parent, vk::PrimitiveType type, const char* name, vk::Vec3 centre,
                      vk::Vec3 size, const std::shared_ptr<vk::Material>& material, vk::Vec3 euler = {0, 0, 0})
{
    // The primitive may arrive with a collider. It is removed at once rather than left for later,
    // so the part has none by the time this returns and cannot add to the single box that Case
    // puts on its root.
    vk::SceneObject* o = vk::Primitives::Create(scene, type, name, parent);
    if (vk::Collider* c = o->GetComponent<vk::Collider>())
        scene.DestroyImmediate(c);
    o->transform().SetLocalPosition(centre);
    o->transform().SetLocalEulerAngles(euler);
    // The size goes on the part's own transform, so anything parented to a part would be stretched
    // with it. Locators and further parts therefore hang from a root or a Node, which this code
    // leaves unscaled.
    o->transform().SetLocalScale(size);
    // The renderer is used unchecked, so the type must be a primitive that Create gives a
    // MeshRenderer.
    o->GetComponent<vk::MeshRenderer>()->SetSharedMaterial(material);
    return o;
}

vk::SceneObject* Node(vk::Scene& scene, vk::Transform* parent, const char* name, vk::Vec3 position)
{
    vk::SceneObject* o = scene.CreateObject(name, parent);
    o->transform().SetLocalPosition(position);
    return o;
}

} // namespace

vk::SceneObject* BuildPistol(vk::Scene& scene, vk::Transform* parent, bool striker)
{
    vk::SceneObject* root = scene.CreateObject("StandInPistol", parent);
    vk::Transform* r = &root->transform();

    // The slide is an empty node so its parts (body and sights) move together without being stretched.
    vk::SceneObject* slide = Node(scene, r, "Slide", {0, 0, 0});
    vk::Transform* s = &slide->transform();
    // The body is 22 mm high and centred at 11 mm, so it spans y 0 to 0.022. The frame's top is
    // also at y 0 (-0.008 + 0.008), so the two meet without a gap.
    Part(scene, s, vk::PrimitiveType::Box, "SlideBody", {0, 0.011f, 0.0f}, {0.024f, 0.022f, 0.21f}, Steel());
    // Each rear post is 6 mm wide and centred 6.5 mm off the middle, so its inner face is at 3.5
    // mm and the notch is 7 mm wide. The top is at 0.026 + 0.004 = 0.030, level with the front
    // post.
    Part(scene, s, vk::PrimitiveType::Box, "RearSight_Left", {-0.0065f, 0.026f, -0.098f}, {0.006f, 0.008f, 0.008f},
         DarkSteel());
    Part(scene, s, vk::PrimitiveType::Box, "RearSight_Right", {0.0065f, 0.026f, -0.098f}, {0.006f, 0.008f, 0.008f},
         DarkSteel());
    Part(scene, s, vk::PrimitiveType::Box, "RearSight", {0, 0.0235f, -0.098f}, {0.019f, 0.003f, 0.008f}, DarkSteel());
    Part(scene, s, vk::PrimitiveType::Box, "FrontSight", {0, 0.026f, 0.096f}, {0.0032f, 0.008f, 0.007f}, DarkSteel());
    // The dot's centre lies 0.3 mm behind the front post's rear face (z 0.0925), so it shows to
    // the eye instead of being buried in the post.
    Part(scene, s, vk::PrimitiveType::Box, "FrontSight_Dot", {0, 0.0285f, 0.0922f}, {0.0022f, 0.0022f, 0.0004f},
         SightDot());
    // The points the eye lines up: top centres of the notch and the post, and their right-hand corners.
    Node(scene, s, "RearSightNotch_Locator", {0, 0.030f, -0.102f});
    // These numbers follow from the boxes above: 0.0035 is the notch's inner face, 0.0016 is half
    // the front post's width, and the z values are the rear faces of the sights. If a sight box is
    // moved or resized, its locators must be changed with it.
    Node(scene, s, "RearSightEdge_Locator", {0.0035f, 0.030f, -0.102f});
    Node(scene, s, "FrontSightPost_Locator", {0, 0.030f, 0.0925f});
    Node(scene, s, "FrontSightEdge_Locator", {0.0016f, 0.030f, 0.0925f});

    Part(scene, r, vk::PrimitiveType::Box, "Frame", {0, -0.008f, 0.012f}, {0.022f, 0.016f, 0.17f}, DarkSteel());
    // The cylinder's axis is its local y, so 90 degrees about x lays it along the bore.
    Part(scene, r, vk::PrimitiveType::Cylinder, "BarrelBushing", {0, 0.006f, 0.1055f}, {0.014f, 0.0015f, 0.014f},
         DarkSteel(), {90, 0, 0});
    Part(scene, r, vk::PrimitiveType::Box, "Grip", {0, -0.058f, -0.08f}, {0.03f, 0.1f, 0.05f}, GripMaterial(),
         {14, 0, 0});
    Part(scene, r, vk::PrimitiveType::Box, "TriggerGuard", {0, -0.03f, -0.012f}, {0.008f, 0.004f, 0.05f}, DarkSteel());
    Part(scene, r, vk::PrimitiveType::Box, "Trigger", {0, -0.022f, -0.028f}, {0.006f, 0.014f, 0.004f}, Steel());
    // A striker pistol gets no "Hammer" object at all, so a lookup by that name has to cope with
    // finding nothing.
    if (!striker)
        Part(scene, r, vk::PrimitiveType::Box, "Hammer", {0, 0.012f, -0.108f}, {0.008f, 0.016f, 0.008f}, Steel(),
             {-20, 0, 0});

    // The bore runs along +z at 6 mm above the origin; the muzzle locator sits at its mouth.
    Node(scene, r, "Barrel_Locator", {0, 0.006f, 0.106f});
    Node(scene, r, "Ejection_Port", {0.012f, 0.016f, -0.01f});
    vk::SceneObject* socket = Node(scene, r, "Magazine_Socket", {0, -0.06f, -0.075f});
    vk::SceneObject* axis = Node(scene, &socket->transform(), "MagazineInsertAxis", {0, 0, 0});
    // The same 14 degree tilt as the grip, so the insertion axis runs parallel to it.
    axis->transform().SetLocalEulerAngles({14, 0, 0});
    return root;
}

vk::SceneObject* BuildMuzzleFlash(vk::Scene& scene, vk::Transform* parent)
{
    vk::SceneObject* root = scene.CreateObject("MuzzleFlash", parent);
    auto* burst = root->AddComponent<vk::ParticleSystem>();
    burst->loop = false;
    burst->playOnAwake = true;
    burst->duration = 0.1f;
    burst->startLifetime = {0.03f, 0.07f};
    burst->startSpeed = {0.4f, 1.6f};
    burst->startSize = {0.015f, 0.05f};
    burst->startColor = {1, 0.78f, 0.36f, 1};
    // No continuous emission: the particles come from the one burst of 14 at time 0. They live at
    // most 0.07 s, so all are gone before the 0.1 s duration is over.
    burst->rateOverTime = 0;
    burst->bursts = {{0, 14}};
    burst->shapeRadius = 0.004f;
    // In world space the particles stay where they were emitted instead of being dragged along
    // when the gun moves.
    burst->simulationSpace = vk::ParticleSimulationSpace::World;
    burst->fadeOut = true;
    burst->maxParticles = 40;
    return root;
}

namespace {
vk::SceneObject* Case(vk::Scene& scene, vk::Transform* parent, const char* name, float extraLength)
{
    // .45 ACP: 12 mm across, 23 mm long; lying along the root's x so it leaves the port sideways.
    vk::SceneObject* root = scene.CreateObject(name, parent);
    // The cylinder mesh is two units tall, so a y scale of 0.0115 gives the 23 mm length; 90
    // degrees about z turns that length onto x.
    Part(scene, &root->transform(), vk::PrimitiveType::Cylinder, "Casing", {0, 0, 0}, {0.012f, 0.0115f, 0.012f}, Brass(),
         {0, 0, 90});
    auto* box = root->AddComponent<vk::BoxCollider>();
    box->SetSize({0.023f + extraLength, 0.012f, 0.012f});
    // The extra length is added at the +x end only, so the centre moves by half of it. For the
    // live round, 0.009 gives a box 0.032 long centred at 0.0045, from -0.0115 (the case's base)
    // to 0.0205.
    box->SetCenter({extraLength * 0.5f, 0, 0});
    return root;
}
} // namespace

vk::SceneObject* BuildCasing(vk::Scene& scene, vk::Transform* parent) { return Case(scene, parent, "45ACP_Casing", 0); }

vk::SceneObject* BuildLiveRound(vk::Scene& scene, vk::Transform* parent)
{
    vk::SceneObject* root = Case(scene, parent, "45ACP_Round", 0.009f);
    // The sphere is centred 1 mm beyond the case mouth at x 0.0115 and is slightly thinner than
    // the case, so its rear part is hidden inside and just the nose shows.
    Part(scene, &root->transform(), vk::PrimitiveType::Sphere, "Bullet", {0.0125f, 0, 0}, {0.018f, 0.0114f, 0.0114f},
         Copper());
    return root;
}

} // namespace velkaro::StandInModels
