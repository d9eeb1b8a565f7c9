// Solver budgets: one step (drag lookup + integration) well under 100 ns; a 1000 m prediction at
// 0.01 s in microseconds.
#include "ballistics/BallisticsCore.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

namespace {

using velkaro::BallisticsCore;

void SolverStep(benchmark::State& state)
{
    const velkaro::Projectile p({0, 1, 0}, {0, 0, 1}, 255, 1.5065f, 1.035e-4f, 0.0149f);
    const velkaro::Environment air(15, 0, 1);
    velkaro::Kinematics k(p);
    for (auto _ : state) {
        k = BallisticsCore::ResolveKinematicsUpdate(p, k, air, 0.01f);
        if (k.Position.z > 1000) // keep the bullet in the subsonic table range it really flies
            k = velkaro::Kinematics(p);
        benchmark::DoNotOptimize(k);
    }
}
BENCHMARK(SolverStep);

void Predict1000m(benchmark::State& state)
{
    // Each step casts into an empty world, as a flight on the range casts into the room.
    vk::Scene scene;
    vk::PhysicsWorld world(scene);
    scene.AddSystem(&world);
    const velkaro::Projectile p({0, 1, 0}, {0, 0, 1}, 255, 1.5065f, 1.035e-4f, 0.0149f);
    const velkaro::Environment air(15, 0, 1);
    const velkaro::SimulationConfig config(1000, velkaro::SimUpdateFrequency::CustomTiming, 0.01f);
    size_t states = 0;
    for (auto _ : state) {
        auto prediction = BallisticsCore::Predict(&p, &air, &config, scene);
        states = prediction->States.size();
        benchmark::DoNotOptimize(prediction);
    }
    state.counters["states"] = static_cast<double>(states);
}
BENCHMARK(Predict1000m)->Unit(benchmark::kMicrosecond);

} // namespace
