/*
 * Puts a GLES back end behind a benchmark's world. The constructor makes the context, Install runs
 * as the world's prepare step, and OpenDrawnWorld joins the two, turning a missing context or back
 * end into a skipped benchmark and a null world.
 */
#include "DrawnScreen.h"

#include "BenchWorld.h"

#include "Content/Preferences.h"
#include "engine/runtime/Engine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace velkaro::bench {

DrawnScreen::DrawnScreen()
{
    setenv("LP_NUM_THREADS", "2", 0);
    window_ = vk::GlesWindow::Create(vk::GlesWindowOptions::ContextOnly(), &error_);
}

void DrawnScreen::Install(vk::Engine& engine)
{
    auto renderer = vk::GlesRenderSystem::Create(&error_);
    if (!renderer)
        return;
    renderer->RenderScreenOffscreen(ScreenWidth, ScreenHeight, 1);
    // Taken before the move below: the engine then owns the renderer, and this pointer is valid
    // only while the engine keeps it.
    gles_ = renderer.get();
    engine.input().SetScreen(ScreenWidth, ScreenHeight);
    engine.SetRenderer(std::move(renderer));
}

std::unique_ptr<BenchWorld> OpenDrawnWorld(benchmark::State& state, DrawnScreen& screen)
{
    if (!screen.ok()) {
        state.SkipWithError(("no GLES context: " + screen.error()).c_str());
        return nullptr;
    }
    auto world = std::make_unique<BenchWorld>([&](vk::Engine& engine) { screen.Install(engine); });
    if (!screen.gles()) {
        state.SkipWithError(screen.error().c_str());
        return nullptr;
    }
    velkaro::RuntimeBootstrap::SetGameplayTutorialEnabled(false);
    return world;
}

} // namespace velkaro::bench
