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

vk::ParticleSystem* Burst(vk::SceneObject& object, int count)
{
    auto* particles = object.AddComponent<vk::ParticleSystem>();
    particles->loop = false;
    particles->duration = 0.05f;
    particles->rateOverTime = 0;
    particles->bursts = {vk::ParticleBurst{0, count}};
    particles->maxParticles = count;
    particles->simulationSpace = vk::ParticleSimulationSpace::World;
    particles->castShadows = false;
    return particles;
}

// Plays with the burst already out, so the effect is drawn in the frame of the strike.
void Launch(vk::ParticleSystem& particles)
{
    particles.Play();
    particles.Simulate(1e-4f);
}

} // namespace

vk::SceneObject* SpawnPaperChads(vk::Scene& scene, vk::Transform* parent, vk::Vec3 point, vk::Vec3 normal)
{
    // Started a little behind the paper: the bullet carries the punched bits out of the back, and
    // those that come forward show for a moment at the hole's edge.
    vk::SceneObject* object = scene.CreateObject("PaperChads", parent);
    object->transform().SetPosition(point - Outward(normal) * 0.004f);
    vk::ParticleSystem* chads = Burst(*object, 7);
    chads->startLifetime = vk::MinMax(0.35f, 0.8f);
    chads->startSpeed = vk::MinMax(0.3f, 1.1f);
    chads->startSize = vk::MinMax(0.002f, 0.005f);
    chads->startColor = {0.9f, 0.89f, 0.85f, 1};
    chads->gravityModifier = 0.6f; // paper flutters down slower than it would fall
    chads->shapeRadius = 0.003f;
    Launch(*chads);
    scene.Destroy(object, 1.0);
    return object;
}

vk::SceneObject* SpawnSteelSpark(vk::Scene& scene, vk::Transform* parent, vk::Vec3 point, vk::Vec3 normal)
{
    const vk::Vec3 out = Outward(normal);
    vk::SceneObject* object = scene.CreateObject("SteelSpark", parent);
    object->transform().SetPosition(point + out * 0.01f);

    vk::ParticleSystem* spray = Burst(*object, 14);
    spray->startLifetime = vk::MinMax(0.05f, 0.16f);
    spray->startSpeed = vk::MinMax(1.5f, 4.5f);
    spray->startSize = vk::MinMax(0.006f, 0.014f);
    spray->startColor = {1, 0.86f, 0.55f, 1};
    spray->gravityModifier = 1;
    spray->shapeRadius = 0.004f;
    spray->fadeOut = true;
    Launch(*spray);

    // The white flash where the bullet breaks up: one sprite, two frames.
    vk::SceneObject* flashObject = scene.CreateObject("SteelSpark_Flash", &object->transform());
    vk::ParticleSystem* flash = Burst(*flashObject, 2);
    flash->startLifetime = vk::MinMax(0.03f, 0.045f);
    flash->startSpeed = vk::MinMax(0, 0.05f);
    flash->startSize = vk::MinMax(0.06f, 0.1f);
    flash->startColor = {1, 0.95f, 0.82f, 1};
    flash->shapeRadius = 0;
    flash->fadeOut = true;
    Launch(*flash);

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
