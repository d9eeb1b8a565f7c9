// Start-up to the first menu frame, and the steady-state cost of a frame once start-up is done.
#include "AllocationCounter.h"

#include "App/RuntimeBootstrap.h"
#include "engine/core/Log.h"
#include "engine/platform/Engine.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

std::filesystem::path BenchDataDirectory()
{
    auto dir = std::filesystem::temp_directory_path() / ("velkaro-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

std::unique_ptr<vk::Engine> NewEngine()
{
    velkaro::RuntimeBootstrap::state = {};
    vk::EngineOptions options;
    options.dataDirectory = BenchDataDirectory();
    return std::make_unique<vk::Engine>(options);
}

void StartupToFirstMenuFrame(benchmark::State& state)
{
    vk::Log::SetMinimumLevel(vk::LogLevel::Error);
    int frames = 0;
    for (auto _ : state) {
        auto engine = NewEngine();
        velkaro::RuntimeBootstrap::Initialize();
        frames = 0;
        while (!velkaro::RuntimeBootstrap::state.activeMenu && frames < 100) {
            engine->Frame(1.0f / 60.0f);
            ++frames;
        }
        state.PauseTiming();
        engine.reset();
        velkaro::RuntimeBootstrap::state = {};
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(StartupToFirstMenuFrame)->Unit(benchmark::kMillisecond);

void MenuFrame(benchmark::State& state)
{
    vk::Log::SetMinimumLevel(vk::LogLevel::Error);
    auto engine = NewEngine();
    velkaro::RuntimeBootstrap::Initialize();
    engine->RunFrames(30);
    const auto before = velkaro::bench::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine->Frame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(velkaro::bench::AllocationCount() - before) / static_cast<double>(std::max<std::int64_t>(frames, 1));
    engine.reset();
    velkaro::RuntimeBootstrap::state = {};
}
BENCHMARK(MenuFrame)->Unit(benchmark::kMicrosecond);

} // namespace
