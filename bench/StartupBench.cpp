// Start-up to the first menu frame, and the steady-state cost of a frame once start-up is done.
#include "AllocationCounter.h"
#include "AllocationSiteScope.h"
#include "BenchWorld.h"

#include "Session/RuntimeBootstrap.h"

#include <benchmark/benchmark.h>

namespace {

using velkaro::bench::NewBenchEngine;

void StartupToFirstMenuFrame(benchmark::State& state)
{
    int frames = 0;
    for (auto _ : state) {
        auto engine = NewBenchEngine();
        velkaro::RuntimeBootstrap::Initialize();
        frames = 0;
        // The menu may take several frames to appear, so its state is polled after each one. If it
        // never does, the loop stops at 100 and the counter reads 100.
        while (!velkaro::RuntimeBootstrap::state.scene.activeMenu && frames < 100) {
            engine->Frame(1.0f / 60.0f);
            ++frames;
        }
        // Teardown is kept off the clock, and the shared state is reset so that the next
        // iteration's start-up does not begin with this one's.
        state.PauseTiming();
        engine.reset();
        velkaro::RuntimeBootstrap::ResetState();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(StartupToFirstMenuFrame)->Unit(benchmark::kMillisecond);

void MenuFrame(benchmark::State& state)
{
    auto engine = NewBenchEngine();
    velkaro::RuntimeBootstrap::Initialize();
    // These frames run before the count is taken, keeping start-up work out of both figures.
    engine->RunFrames(30);
    std::int64_t frames = 0;
    velkaro::bench::AllocationSiteScope sites("MenuFrame", frames);
    const auto before = velkaro::bench::AllocationCount();
    for (auto _ : state) {
        engine->Frame(1.0f / 60.0f);
        ++frames;
    }
    velkaro::bench::AllocationSiteScope::Pause();
    // 1200 allocations over 400 frames give 3; the floor of 1 avoids dividing by zero.
    state.counters["allocs_per_frame"] =
        static_cast<double>(velkaro::bench::AllocationCount() - before) / static_cast<double>(std::max<std::int64_t>(frames, 1));
    engine.reset();
    velkaro::RuntimeBootstrap::ResetState();
}
BENCHMARK(MenuFrame)->Unit(benchmark::kMicrosecond);

} // namespace
