// velkaro: the desktop program. Opens a portrait window with an OpenGL ES 3.0 context, installs the
// GLES back end, starts the game through RuntimeBootstrap::Initialize and runs the frame loop with
// real frame times until the window is closed or the game asks to quit.
//   velkaro [--record FILE]
// --record writes the session as a velkaro-sim script (InputRecorder.h): `velkaro-sim --script FILE`
// replays it headless to the same state.
#include "DesktopActivityBridge.h"
#include "InputRecorder.h"

#include "App/RuntimeBootstrap.h"
#include "engine/core/Log.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/Engine.h"
#include "engine/render/gles/GlesRenderSystem.h"
#include "engine/render/gles/GlesWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>

int main(int argc, char** argv)
{
    const char* recordPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc) {
            recordPath = argv[++i];
        } else {
            std::cerr << "usage: velkaro [--record FILE]\n";
            return 2;
        }
    }

    vk::GlesWindowOptions windowOptions;
    windowOptions.title = "Velkaro";
    windowOptions.width = 720; // portrait, the phone's shape; shrunk to fit smaller displays
    windowOptions.height = 1280;
    windowOptions.allowOffscreen = false;
    // Multisampling the window costs 2.7x the frame under a software renderer (24 instead of 65 frames a
    // second at 720x1280 on two cores); the quality presets still multisample the render images.
    windowOptions.msaaSamples = 0;
    std::string error;
    auto window = vk::GlesWindow::Create(windowOptions, &error);
    if (!window) {
        std::cerr << "velkaro: cannot open a window: " << error << "\n";
        return 1;
    }
    vk::Log::Info("App", window->Describe());

    vk::EngineOptions options;
    options.headless = false;
    auto engine = std::make_unique<vk::Engine>(options);
    engine->platform().desktopControls = true;
    auto renderer = vk::GlesRenderSystem::Create(&error);
    if (!renderer) {
        std::cerr << "velkaro: cannot draw: " << error << "\n";
        return 1;
    }
    engine->SetRenderer(std::move(renderer));
    auto bridge = std::make_unique<DesktopActivityBridge>();
    DesktopActivityBridge& activity = *bridge;
    engine->SetBridge(std::move(bridge));
    vk::SdlInputSource input(window->sdlWindow());
    // The recorder seeds the game's random numbers, so it starts before the game does.
    std::unique_ptr<velkaro::sim::InputRecorder> recorder;
    if (recordPath) {
        const auto seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        if (!(recorder = velkaro::sim::InputRecorder::Create(recordPath, *engine, seed, &error))) {
            std::cerr << "velkaro: " << error << "\n";
            return 1;
        }
    }
    input.Pump(engine->input());
    velkaro::RuntimeBootstrap::Initialize();

    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (true) {
        if (input.Pump(engine->input()) || engine->platform().quitRequested)
            break;
        const Uint64 now = SDL_GetPerformanceCounter();
        // A long stall (window dragged, debugger) counts as one slow frame, not a jump of game time.
        const float dt = static_cast<float>(std::min(0.25, static_cast<double>(now - last) / frequency));
        last = now;
        engine->Frame(dt);
        activity.ForwardVolumeKeys(*engine, [&](const char* key) {
            if (recorder)
                recorder->WriteLine(nlohmann::json({{"do", "volume"}, {"key", key}, {"frames", 0}}).dump());
        });
        window->SwapBuffers();
    }
    // GPU objects go while the context still exists; the recorder leaves the scene first.
    recorder.reset();
    engine.reset();
    return 0;
}
