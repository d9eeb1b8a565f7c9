// The game's own frame at the range, headless (game logic, physics and the null renderer): a bullseye
// round with shots fired through the controller and its bullets in flight, the same round between
// shots, a plinking course of 30 steel plates, and building the range from the menu's start action.
// allocs_per_frame counts heap allocations over the measured frames; in steady state it must be 0.
// The round with shots also reports, on their own, the frames in which bullets merely fly
// (allocs_per_flight_frame: at least one bullet in the air, none fired and none landing): a shot may
// allocate (the bullet, its casing, its sound) and so may a landing (the hole), a flight may not.
// VELKARO_ALLOC_SITES=<n> prints where the measured frames allocate (see AllocationSiteScope.h).
//   build/dev/bench/velkaro_bench --benchmark_filter='Range|Bullseye|Plinking'
#include "AllocationCounter.h"
#include "AllocationSiteScope.h"
#include "BenchWorld.h"

#include "Range/PlinkingCourse.h"
#include "Range/PlinkingSummaries.h"
#include "Range/RangeEnvironmentBuilder.h"
#include "Targets/Target.h"
#include "Weapons/BallisticsShot.h"
#include "Weapons/WeaponState.h"

#include <benchmark/benchmark.h>

namespace {

using velkaro::bench::AllocationCount;
using velkaro::bench::AllocationSiteScope;
using velkaro::bench::BenchWorld;
using velkaro::bench::FramesBetweenShots;
using velkaro::bench::LandingFrames;
using velkaro::bench::ShotsPerVolley;

void SetAllocationsPerFrame(benchmark::State& state, std::uint64_t allocations, std::int64_t frames)
{
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(frames, 1));
}

// One frame per iteration, with nothing else happening.
void MeasureFrames(benchmark::State& state, BenchWorld& world, const char* label)
{
    std::int64_t frames = 0;
    AllocationSiteScope sites(label, frames);
    const auto before = AllocationCount();
    for (auto _ : state) {
        world.Frames(1);
        ++frames;
    }
    AllocationSiteScope::Pause();
    SetAllocationsPerFrame(state, AllocationCount() - before, frames);
}

// A round at 50 yards (the longest flight): ten shots one cooldown apart, then the frames until the
// last bullet has landed; the round is then ended and a new one started outside the timing.
void BullseyeRoundFrame(benchmark::State& state)
{
    BenchWorld world;
    world.Select("indoor_range", "b6", 50);
    world.StartRange();
    world.Frames(30);
    constexpr int cycle = ShotsPerVolley * FramesBetweenShots + LandingFrames;
    std::int64_t frames = 0, flightFrames = 0, shots = 0;
    std::uint64_t allocations = 0, flightAllocations = 0;
    const velkaro::WeaponState* weapon = world.engine().scene().FindObjectOfType<velkaro::WeaponState>(true);
    std::vector<velkaro::BallisticsShot*> bullets;
    world.engine().scene().FindObjectsOfType(bullets);
    int frameInCycle = 0;
    AllocationSiteScope sites("BullseyeRoundFrame (frames with bullets merely flying)", flightFrames);
    for (auto _ : state) {
        if (frameInCycle < ShotsPerVolley * FramesBetweenShots && frameInCycle % FramesBetweenShots == 0) {
            state.PauseTiming();
            AllocationSiteScope::Pause();
            // Magazines hold fewer than ten: a reload between shots, outside the timing.
            world.LoadGun();
            world.PressTrigger();
            AllocationSiteScope::Resume();
            state.ResumeTiming();
        }
        const auto shotsBefore = weapon ? weapon->ShotsFired() : 0;
        const size_t flyingBefore = bullets.size();
        const auto before = AllocationCount();
        AllocationSiteScope::BeginFrame();
        world.Frames(1);
        const auto made = AllocationCount() - before;
        allocations += made;
        ++frames;
        // The bullets are counted outside the frame's allocation count; the list keeps its storage.
        AllocationSiteScope::Pause();
        world.engine().scene().FindObjectsOfType(bullets);
        AllocationSiteScope::Resume();
        const bool shot = weapon && weapon->ShotsFired() != shotsBefore;
        const bool flight = !shot && flyingBefore > 0 && bullets.size() == flyingBefore;
        // Sites are reported for flight frames only: a shot's or a landing's allocations are expected.
        AllocationSiteScope::EndFrame(flight);
        if (flight) {
            flightAllocations += made;
            ++flightFrames;
        }
        if (++frameInCycle == cycle) {
            state.PauseTiming();
            AllocationSiteScope::Pause();
            if (weapon)
                shots += weapon->ShotsFired();
            world.EndRange();
            world.StartRange();
            world.Frames(30);
            weapon = world.engine().scene().FindObjectOfType<velkaro::WeaponState>(true);
            world.engine().scene().FindObjectsOfType(bullets);
            frameInCycle = 0;
            AllocationSiteScope::Resume();
            state.ResumeTiming();
        }
    }
    AllocationSiteScope::Pause();
    SetAllocationsPerFrame(state, allocations, frames);
    state.counters["allocs_per_flight_frame"] =
        static_cast<double>(flightAllocations) / static_cast<double>(std::max<std::int64_t>(flightFrames, 1));
    state.counters["flight_frames"] = static_cast<double>(flightFrames);
    state.counters["shots"] = static_cast<double>(shots);
}
BENCHMARK(BullseyeRoundFrame)->Unit(benchmark::kMicrosecond);

// The same round in steady state: nine shots on the target and landed, the tenth not yet fired.
void BullseyeRoundSteadyFrame(benchmark::State& state)
{
    BenchWorld world;
    world.StartSteadyBullseyeRound();
    MeasureFrames(state, world, "BullseyeRoundSteadyFrame");
}
BENCHMARK(BullseyeRoundSteadyFrame)->Unit(benchmark::kMicrosecond);

// The timed plinking level with 30 steel plates standing in a grid across the back of the lane. The
// course offers at most nine units, so the bench puts its own spawn points in place of the course's
// layout (hits still go to the course's scoring) and gives the course its own hooks back afterwards.
void PlinkingCourseFrame(benchmark::State& state)
{
    BenchWorld world;
    velkaro::RuntimeBootstrap::TimedPlinkingCourseHooks hooks;
    hooks.generateSpawns = [](int, float diameter, const velkaro::TargetDefinition&) {
        std::vector<velkaro::RuntimeBootstrap::ReactiveTargetSpawnPoint> spawns;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 10; ++column)
                spawns.push_back({{(column - 4.5f) * diameter * 1.6f, 0.6f + row * diameter * 1.8f, 18.0f + row * 2.0f}, 10});
        return spawns;
    };
    hooks.hitHandler = [](velkaro::Target* target, int score, bool isX) {
        velkaro::RuntimeBootstrap::HandlePlinkingTargetHit(target, score, isX);
    };
    velkaro::RuntimeBootstrap::SetTimedPlinkingCourseHooks(hooks);
    world.Select("indoor_range_plinking", "plinking_steel10inch", 20);
    world.StartRange();
    world.Frames(30);
    const auto plates = world.engine().scene().FindObjectsOfType<velkaro::Target>(true).size();
    MeasureFrames(state, world, "PlinkingCourseFrame");
    state.counters["plates"] = static_cast<double>(plates);
    velkaro::RuntimeBootstrap::InstallTimedPlinkingCourse();
}
BENCHMARK(PlinkingCourseFrame)->Unit(benchmark::kMicrosecond);

// The menu's start action up to the range's first frame; leaving again is outside the timing.
void RangeBuild(benchmark::State& state)
{
    BenchWorld world;
    world.Select("indoor_range", "b6", 25);
    for (auto _ : state) {
        world.StartRange();
        world.Frames(1);
        state.PauseTiming();
        world.EndRange();
        state.ResumeTiming();
    }
}
BENCHMARK(RangeBuild)->Unit(benchmark::kMillisecond);

} // namespace
