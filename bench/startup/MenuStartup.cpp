// Start-up as the desktop program takes it, up to the first complete menu: a 720 x 1280 window with its
// GLES context (hidden, so it also runs on SDL's offscreen driver), the engine, the GLES back end, the
// game's Initialize, then frames until one has drawn the menu with the weapon preview in it (the
// showcase camera drew the gun and the screen its interface). Prints one JSON line with the
// milliseconds from main to the end of each step and the frames it took, then exits at once: what comes
// after the menu (the frame loop, tearing down) is not start-up. Time the whole process from outside:
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 /usr/bin/time -v build/dev/bench/velkaro-menu-startup
#include "Session/RuntimeBootstrap.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gles/GlesRenderSystem.h"
#include "engine/render/gles/GlesWindow.h"
#include "engine/runtime/Engine.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point mainStart = Clock::now();

double Ms() { return std::chrono::duration<double, std::milli>(Clock::now() - mainStart).count(); }

// The last frame drew the weapon preview's gun and the menu's interface on the screen.
bool MenuComplete(const vk::RenderSystem& renderer)
{
    bool preview = false;
    for (const vk::CameraFrame& frame : renderer.lastFrames())
        if (frame.camera && frame.camera->gameObject()->name() == "WeaponShowcaseCamera" && !frame.opaque.empty())
            preview = true;
    return preview && !renderer.lastOverlay().empty();
}

} // namespace

int main()
{
    vk::Log::SetMinimumLevel(vk::LogLevel::Warning);
    vk::GlesWindowOptions windowOptions;
    windowOptions.hidden = true;
    windowOptions.fitToDisplay = false;
    windowOptions.msaaSamples = 0;
    windowOptions.vsync = false;
    std::string error;
    auto window = vk::GlesWindow::Create(windowOptions, &error);
    if (!window) {
        std::fprintf(stderr, "velkaro-menu-startup: no window: %s\n", error.c_str());
        return 1;
    }
    const double windowMs = Ms();

    // A fresh data directory: a first start, with nothing stored yet.
    const auto data = std::filesystem::temp_directory_path() / ("velkaro-menu-startup-" + std::to_string(::getpid()));
    vk::EngineOptions options;
    options.headless = false;
    options.dataDirectory = data;
    auto engine = std::make_unique<vk::Engine>(options);
    engine->platform().desktopControls = true;
    engine->input().SetScreen(window->drawableWidth(), window->drawableHeight());
    auto renderer = vk::GlesRenderSystem::Create(&error);
    if (!renderer) {
        std::fprintf(stderr, "velkaro-menu-startup: cannot draw: %s\n", error.c_str());
        return 1;
    }
    vk::GlesRenderSystem& gles = *renderer;
    engine->SetRenderer(std::move(renderer));
    const double rendererMs = Ms();

    velkaro::RuntimeBootstrap::Initialize();
    const double initializeMs = Ms();

    std::string frameMs;
    int frames = 0;
    bool complete = false;
    for (double last = Ms(); frames < 120 && !complete; ++frames) {
        engine->Frame(1.0f / 60);
        window->SwapBuffers();
        gles.WaitForGpu();
        complete = MenuComplete(engine->renderer());
        const double now = Ms();
        frameMs += (frameMs.empty() ? "" : ",") + std::to_string(static_cast<int>(std::lround(now - last)));
        last = now;
    }
    std::printf("{\"window\":%.1f,\"renderer\":%.1f,\"initialize\":%.1f,\"menu\":%.1f,\"frameMs\":[%s],\"complete\":%s}\n",
                windowMs, rendererMs, initializeMs, Ms(), frameMs.c_str(), complete ? "true" : "false");
    std::fflush(stdout);
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    // The measure ends with the menu; a player's program would go on from here.
    std::_Exit(complete ? 0 : 1);
}
