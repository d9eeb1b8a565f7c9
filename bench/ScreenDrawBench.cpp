// The frames a player sees, drawn through the GLES back end offscreen at 720 x 1280 (a phone's screen,
// without multisampling as the window has none; the game's own images multisample as its preset
// says): the main menu with the turning weapon preview, a bullseye round at 25 yd in the aiming pose
// with its HUD, the timed plinking course, and the magnified target held open over a round's holes.
//
// Every iteration draws the game's next frame twice over: once as the game draws it and once with the
// back end's trivial shading (the same draws and triangles with a flat colour, nothing sampled or lit),
// the floor that says what the rasteriser, the draws and the blending cost on their own. The reported
// time is the real frame's; the counters give medians: ms (the real frame), floor_ms, x_floor (the
// median of each pair's ratio, which holds up when the machine's speed drifts), and the real frame's
// draws and triangles (the floor's are the same by construction; floor_draws says so). cpu_ms is the
// median CPU time the whole process (the game's thread and the rasteriser's) spent on a real frame:
// on a shared machine it moves far less with the other load than the wall-clock figures do.
// VELKARO_BENCH_PICTURES=DIR writes each screen's last real frame there as a PNG, to see what was drawn.
//   taskset -c 0,1 build/dev/bench/velkaro_bench --benchmark_filter=DrawScreen
#include "BenchWorld.h"
#include "DrawnScreen.h"

#include "Input/RangeGestureInput.h"
#include "Session/RuntimeBootstrap.h"
#include "Targets/Target.h"
#include "UI/HoldButton.h"
#include "UI/TargetMagnifierView.h"
#include "engine/render/Image.h"
#include "engine/render/gles/GlesRenderSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

namespace {

using velkaro::bench::BenchWorld;
using velkaro::bench::DrawnScreen;
using velkaro::bench::Median;
using velkaro::bench::OpenDrawnWorld;
using velkaro::bench::ScreenHeight;
using velkaro::bench::ScreenWidth;

double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Draws the world's frames, real and floor in turn, and reports them (see the head of the file).
void MeasureScreen(benchmark::State& state, DrawnScreen& screen, BenchWorld& world, const char* picture)
{
    vk::GlesRenderSystem& gles = *screen.gles();
    using Clock = std::chrono::steady_clock;
    std::vector<double> real, floor, ratio, cpu;
    vk::GlesRenderSystem::DrawCounts counts, floorCounts;
    gles.WaitForGpu();
    for (auto _ : state) {
        gles.SetTrivialShading(false);
        const double cpuStart = ProcessCpuMs();
        const auto start = Clock::now();
        world.Frames(1);
        gles.WaitForGpu();
        const auto drawn = Clock::now();
        cpu.push_back(ProcessCpuMs() - cpuStart);
        counts = gles.lastDrawCounts();
        gles.SetTrivialShading(true);
        world.Frames(1);
        gles.WaitForGpu();
        const auto floorDrawn = Clock::now();
        floorCounts = gles.lastDrawCounts();
        const double realMs = std::chrono::duration<double, std::milli>(drawn - start).count();
        const double floorMs = std::chrono::duration<double, std::milli>(floorDrawn - drawn).count();
        real.push_back(realMs);
        floor.push_back(floorMs);
        ratio.push_back(realMs / std::max(floorMs, 1e-6));
        state.SetIterationTime(realMs / 1000);
    }
    gles.SetTrivialShading(false);
    if (const char* folder = std::getenv("VELKARO_BENCH_PICTURES"); folder && *folder) {
        world.Frames(1);
        std::filesystem::create_directories(folder);
        if (auto image = gles.ReadPixels(nullptr))
            vk::image::SavePng((std::filesystem::path(folder) / (std::string(picture) + ".png")).string(), *image);
    }
    state.counters["ms"] = Median(real);
    state.counters["floor_ms"] = Median(floor);
    state.counters["cpu_ms"] = Median(cpu);
    state.counters["x_floor"] = Median(ratio);
    state.counters["draws"] = counts.draws;
    state.counters["triangles"] = static_cast<double>(counts.triangles);
    state.counters["floor_draws"] = floorCounts.draws;
    state.SetLabel(screen.Describe());
}

// The world with the screen's back end, or none after skipping the benchmark with the reason.
// The range started and the gun turned from the operation pose to the aim, ready to fire.
void StartAiming(BenchWorld& world)
{
    world.StartRange();
    world.Frames(30);
    world.LoadGun();
    if (auto* gestures = world.engine().scene().FindObjectOfType<velkaro::RangeGestureInput>(true))
        gestures->SetGunRotated(false, false);
    world.Frames(30);
}

void DrawScreenMenu(benchmark::State& state)
{
    DrawnScreen screen;
    auto world = OpenDrawnWorld(state, screen);
    if (!world)
        return;
    world->Frames(30);
    MeasureScreen(state, screen, *world, "menu");
}
BENCHMARK(DrawScreenMenu)->Name("DrawScreen720x1280/menu")->Unit(benchmark::kMillisecond)->UseManualTime();

void DrawScreenBullseye(benchmark::State& state)
{
    DrawnScreen screen;
    auto world = OpenDrawnWorld(state, screen);
    if (!world)
        return;
    world->Select("indoor_range", "b6", 25);
    StartAiming(*world);
    MeasureScreen(state, screen, *world, "bullseye");
}
BENCHMARK(DrawScreenBullseye)->Name("DrawScreen720x1280/bullseye")->Unit(benchmark::kMillisecond)->UseManualTime();

void DrawScreenPlinking(benchmark::State& state)
{
    DrawnScreen screen;
    auto world = OpenDrawnWorld(state, screen);
    if (!world)
        return;
    world->Select("indoor_range_plinking", "plinking_steel10inch", 20);
    StartAiming(*world);
    state.counters["plates"] = static_cast<double>(world->engine().scene().FindObjectsOfType<velkaro::Target>(true).size());
    MeasureScreen(state, screen, *world, "plinking");
}
BENCHMARK(DrawScreenPlinking)->Name("DrawScreen720x1280/plinking")->Unit(benchmark::kMillisecond)->UseManualTime();

// The target view held open after five shots have landed.
void DrawScreenMagnifier(benchmark::State& state)
{
    DrawnScreen screen;
    auto world = OpenDrawnWorld(state, screen);
    if (!world)
        return;
    world->Select("indoor_range", "b6", 25);
    StartAiming(*world);
    for (int shot = 0; shot < 5; ++shot) {
        world->LoadGun();
        world->PressTrigger();
        world->Frames(40);
    }
    velkaro::TargetMagnifierView* view = velkaro::RuntimeBootstrap::state.magnifier.magnifierView.Get();
    velkaro::HoldButton* hold = view ? view->holdButton.Get() : nullptr;
    if (!hold) {
        state.SkipWithError("the round has no target view");
        return;
    }
    hold->SetHeld(true);
    world->Frames(10);
    MeasureScreen(state, screen, *world, "magnifier");
    hold->SetHeld(false);
}
BENCHMARK(DrawScreenMagnifier)->Name("DrawScreen720x1280/magnifier")->Unit(benchmark::kMillisecond)->UseManualTime();

// The first shots of a program's first round: each iteration opens a new context (nothing compiled
// or uploaded yet, as in a new process), builds the range, turns the gun to the aim and then fires
// three shots 40 frames apart. Mesa keeps compiled shaders in a disk cache across runs, which hides
// what a first run after installing pays: run this one on its own with MESA_SHADER_CACHE_DISABLE=true
// to see that. Reported: the slowest frame from each trigger press to the next
// (shot1_ms, shot2_ms, shot3_ms: medians over the iterations), and the median frame of the whole
// stretch (frame_ms), which is what a hitch stands out from. The time column is the first shot's.
void DrawScreenFirstShots(benchmark::State& state)
{
    constexpr int Shots = 3, FramesPerShot = 40;
    std::vector<double> worst[Shots], frames;
    for (auto _ : state) {
        DrawnScreen screen;
        auto world = OpenDrawnWorld(state, screen);
        if (!world)
            return;
        world->Select("indoor_range", "b6", 25);
        StartAiming(*world);
        vk::GlesRenderSystem& gles = *screen.gles();
        gles.WaitForGpu();
        using Clock = std::chrono::steady_clock;
        for (int shot = 0; shot < Shots; ++shot) {
            world->LoadGun();
            world->PressTrigger();
            double slowest = 0;
            for (int frame = 0; frame < FramesPerShot; ++frame) {
                const auto start = Clock::now();
                world->Frames(1);
                gles.WaitForGpu();
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                slowest = std::max(slowest, ms);
                frames.push_back(ms);
            }
            worst[shot].push_back(slowest);
        }
        state.SetIterationTime(worst[0].back() / 1000);
        world.reset();
    }
    for (int shot = 0; shot < Shots; ++shot)
        state.counters["shot" + std::to_string(shot + 1) + "_ms"] = Median(worst[shot]);
    state.counters["frame_ms"] = Median(frames);
}
BENCHMARK(DrawScreenFirstShots)
    ->Name("DrawScreen720x1280/firstshots")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace
