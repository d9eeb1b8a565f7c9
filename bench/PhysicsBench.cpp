// Segment casts against a small range room (floor, ceiling, walls, a backer and a target): the
// bullet's per-step cost besides the solver, budgeted at low microseconds.
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void AddBox(vk::Scene& scene, vk::Vec3 at, vk::Vec3 size)
{
    vk::SceneObject* o = scene.CreateObject("Box");
    o->transform().SetPosition(at);
    o->AddComponent<vk::BoxCollider>()->SetSize(size);
}

void BuildRoom(vk::Scene& scene);

// The scene's objects leave the world as they are destroyed, so the scene goes first.
struct Room {
    Room();
    ~Room() { scene.reset(); }
    std::unique_ptr<vk::Scene> scene = std::make_unique<vk::Scene>();
    vk::PhysicsWorld world{*scene};
};

Room::Room()
{
    vk::Scene& s = *scene;
    // As the engine composes it: the colliders find the world through their scene.
    s.AddSystem(&world);
    BuildRoom(s);
}

void BuildRoom(vk::Scene& scene)
{
    AddBox(scene, {0, -0.05f, 25}, {6, 0.1f, 52});  // floor
    AddBox(scene, {0, 3.05f, 25}, {6, 0.1f, 52});   // ceiling
    AddBox(scene, {-3.05f, 1.5f, 25}, {0.1f, 3, 52}); // walls
    AddBox(scene, {3.05f, 1.5f, 25}, {0.1f, 3, 52});
    AddBox(scene, {0, 1.5f, 51.05f}, {6, 3, 0.1f}); // back wall
    AddBox(scene, {0, 1.5f, -1.05f}, {6, 3, 0.1f}); // behind the shooter
    AddBox(scene, {0, 1.4f, 23.9f}, {0.6f, 0.6f, 0.02f}); // backer
    AddBox(scene, {0, 1.4f, 23.86f}, {0.45f, 0.45f, 0.002f}); // target
    AddBox(scene, {-1.5f, 0.6f, 10}, {0.3f, 1.2f, 0.3f}); // bench
}

// One bullet step of 2.6 m in open air, mid-room: what most steps of a flight cost.
void SegmentCastMiss(benchmark::State& state)
{
    Room room;
    vk::RaycastHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(room.world.Linecast({0, 1.4f, 12}, {0, 1.39f, 14.6f}, hit));
}
BENCHMARK(SegmentCastMiss);

// The step that strikes the target.
void SegmentCastHit(benchmark::State& state)
{
    Room room;
    vk::RaycastHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(room.world.Linecast({0, 1.4f, 22}, {0, 1.39f, 24.6f}, hit));
}
BENCHMARK(SegmentCastHit);

} // namespace
