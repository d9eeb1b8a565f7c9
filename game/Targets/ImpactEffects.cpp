#include "Targets/ImpactEffects.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/LightPulse.h"
#include "engine/render/ParticleSystem.h"

namespace velkaro::ImpactEffects {
namespace {

vk::Vec3 Outward(vk::Vec3 normal)
{
    return glm::dot(normal, normal) <= 1e-6f ? vk::Vec3(0, 0, -1) : glm::normalize(normal);
}

// One burst of an impact: how many particles, their random lifetime, speed and size, their colour,
// how strongly gravity pulls them, the radius they start in and whether they fade.
struct BurstSettings {
    int count = 1;
    vk::MinMax lifetime, speed, size;
    vk::Color color = vk::Color::White();
    float gravity = 0;
    float radius = 0;
    bool fadeOut = false;
};

// Emits the burst from `object`, played with the particles already out, so the effect is drawn in the
// frame of the strike.
void Emit(vk::SceneObject& object, const BurstSettings& burst)
{
    auto* particles = object.AddComponent<vk::ParticleSystem>();
    particles->loop = false;
    particles->duration = 0.05f;
    particles->rateOverTime = 0;
    particles->bursts = {vk::ParticleBurst{0, burst.count}};
    particles->maxParticles = burst.count;
    particles->simulationSpace = vk::ParticleSimulationSpace::World;
    particles->castShadows = false;
    particles->startLifetime = burst.lifetime;
    particles->startSpeed = burst.speed;
    particles->startSize = burst.size;
    particles->startColor = burst.color;
    particles->gravityModifier = burst.gravity;
    particles->shapeRadius = burst.radius;
    particles->fadeOut = burst.fadeOut;
    particles->Play();
    particles->Simulate(1e-4f);
}

} // namespace

vk::SceneObject* SpawnPaperChads(vk::Scene& scene, vk::Transform* parent, vk::Vec3 point, vk::Vec3 normal)
{
    // Started a little behind the paper: the bullet carries the punched bits out of the back, and
    // those that come forward show for a moment at the hole's edge.
    vk::SceneObject* object = scene.CreateObject("PaperChads", parent);
    object->transform().SetPosition(point - Outward(normal) * 0.004f);
    // Paper flutters down slower than it would fall.
    Emit(*object, {.count = 7, .lifetime = {0.35f, 0.8f}, .speed = {0.3f, 1.1f}, .size = {0.002f, 0.005f},
                   .color = {0.9f, 0.89f, 0.85f, 1}, .gravity = 0.6f, .radius = 0.003f});
    scene.Destroy(object, 1.0);
    return object;
}

vk::SceneObject* SpawnSteelSpark(vk::Scene& scene, vk::Transform* parent, vk::Vec3 point, vk::Vec3 normal)
{
    const vk::Vec3 out = Outward(normal);
    vk::SceneObject* object = scene.CreateObject("SteelSpark", parent);
    object->transform().SetPosition(point + out * 0.01f);

    Emit(*object, {.count = 14, .lifetime = {0.05f, 0.16f}, .speed = {1.5f, 4.5f}, .size = {0.006f, 0.014f},
                   .color = {1, 0.86f, 0.55f, 1}, .gravity = 1, .radius = 0.004f, .fadeOut = true});

    // The white flash where the bullet breaks up: one sprite, two frames.
    vk::SceneObject* flashObject = scene.CreateObject("SteelSpark_Flash", &object->transform());
    Emit(*flashObject, {.count = 2, .lifetime = {0.03f, 0.045f}, .speed = {0, 0.05f}, .size = {0.06f, 0.1f},
                        .color = {1, 0.95f, 0.82f, 1}, .fadeOut = true});

    vk::SceneObject* lightObject = scene.CreateObject("SteelSpark_Light", &object->transform());
    lightObject->transform().SetLocalPosition(out * 0.05f);
    auto* light = lightObject->AddComponent<vk::Light>();
    light->type = vk::LightType::Point;
    light->color = {1, 0.85f, 0.6f, 1};
    light->range = 0.6f; // the plate and its stand, not the floor and walls
    light->intensity = 1.6f;
    auto* pulse = lightObject->AddComponent<vk::LightPulse>();
    pulse->peakIntensity = light->intensity;
    pulse->duration = 0.034f;

    scene.Destroy(object, 0.5);
    return object;
}

} // namespace velkaro::ImpactEffects
