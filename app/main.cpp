// velkaro: the desktop program. Opens a portrait window with an OpenGL ES 3.0 context, installs the
// GLES back end, starts the game through RuntimeBootstrap::Initialize and runs the frame loop with
// real frame times until the window is closed or the game asks to quit.
//   velkaro [--data-dir DIR] [--record FILE] | --help | --version
// --data-dir keeps settings and the round history in DIR instead of the XDG data home's "velkaro".
// --record writes the session as a velkaro-sim script (InputRecorder.h): `velkaro-sim --script FILE`
// replays it headless to the same state.
#include "DesktopActivityBridge.h"
#include "InputRecorder.h"

#include "Session/RangeSession.h"
#include "Session/RuntimeBootstrap.h"
#include "Session/RuntimeBootstrapState.h"
#include "engine/core/Log.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/RotatingLogFile.h"
#include "engine/render/gles/GlesRenderSystem.h"
#include "engine/render/gles/GlesWindow.h"
#include "engine/runtime/Engine.h"

#include <SDL.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>

namespace {

// Window keys and focus the game itself never sees: F11 or Alt+Enter switch between the window and the
// whole screen; losing focus asks for a pause, taken up by the frame loop as the phone's home key would.
struct WindowWatch {
    SDL_Window* window = nullptr;
    bool focusLost = false;
};

int WatchWindowEvents(void* data, SDL_Event* event)
{
    auto* watch = static_cast<WindowWatch*>(data);
    if (event->type == SDL_KEYDOWN && !event->key.repeat &&
        (event->key.keysym.sym == SDLK_F11 ||
         (event->key.keysym.sym == SDLK_RETURN && (event->key.keysym.mod & KMOD_ALT) != 0))) {
        const bool full = (SDL_GetWindowFlags(watch->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (SDL_SetWindowFullscreen(watch->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            vk::Log::Warning("App", std::string("cannot switch the whole screen: ") + SDL_GetError());
        else
            vk::Log::Info("App", full ? "window" : "whole screen");
    } else if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        watch->focusLost = true;
    }
    return 1;
}

// The shortest frame: the display's refresh period (60 a second when it reports none). Swapping waits
// for the display only where the driver honours vsync; the cap keeps an idle menu from spinning
// wherever it does not.
double FramePeriod(SDL_Window* window)
{
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60;
}

// Log lines go to stderr as always and into this run's file under the XDG state home, so a player can
// send what happened after the terminal is gone. Kept: this run and the three before it.
void LogToFile(vk::RotatingLogFile& file)
{
    std::string error;
    if (!file.Open(vk::RotatingLogFile::StateFolder("velkaro"), "velkaro", 3, &error)) {
        vk::Log::Warning("App", "logging to stderr only: " + error);
        return;
    }
    vk::Log::Sink toStderr = vk::Log::SetSink(nullptr);
    vk::Log::SetSink([&file, toStderr](vk::LogLevel level, const std::string& line) {
        toStderr(level, line);
        file.Write((level == vk::LogLevel::Error ? "error: " : level == vk::LogLevel::Warning ? "warning: " : "") + line);
    });
}

} // namespace

int main(int argc, char** argv)
{
    std::string recordPath, dataDir;
    CLI::App cli("velkaro " VELKARO_VERSION ": a handgun shooting range.\n"
                 "Mouse: aim (captured while aiming) and work the gun; Space fires; R resets the view; Escape pauses.",
                 "velkaro");
    cli.set_version_flag("--version", "velkaro " VELKARO_VERSION);
    cli.add_option("--data-dir", dataDir, "keep settings and round history in DIR (default: $XDG_DATA_HOME/velkaro)")
        ->type_name("DIR");
    cli.add_option("--record", recordPath, "write the session as a velkaro-sim script to FILE")->type_name("FILE");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0)
            return cli.exit(e);
        std::cerr << "velkaro: " << e.what() << "\n" << "usage: velkaro [--data-dir DIR] [--record FILE] | --help | --version\n";
        return 2;
    }
    vk::RotatingLogFile logFile;
    LogToFile(logFile);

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
        vk::Log::SetSink(nullptr);
        return 1;
    }
    vk::Log::Info("App", window->Describe());

    vk::EngineOptions options;
    options.headless = false;
    options.dataDirectory = dataDir;
    auto engine = std::make_unique<vk::Engine>(options);
    engine->platform().desktopControls = true;
    auto renderer = vk::GlesRenderSystem::Create(&error);
    if (!renderer) {
        std::cerr << "velkaro: cannot draw: " << error << "\n";
        return 1;
    }
    vk::GlesRenderSystem& screen = *renderer;
    engine->SetRenderer(std::move(renderer));
    auto bridge = std::make_unique<DesktopActivityBridge>();
    DesktopActivityBridge& activity = *bridge;
    engine->SetBridge(std::move(bridge));
    vk::SdlInputSource input(window->sdlWindow());
    // The recorder seeds the game's random numbers, so it starts before the game does.
    std::unique_ptr<velkaro::sim::InputRecorder> recorder;
    if (!recordPath.empty()) {
        const auto seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        if (!(recorder = velkaro::sim::InputRecorder::Create(recordPath, *engine, seed, &error))) {
            std::cerr << "velkaro: " << error << "\n";
            return 1;
        }
    }
    input.Pump(engine->input());
    velkaro::RuntimeBootstrap::Initialize();

    WindowWatch watch{window->sdlWindow()};
    SDL_AddEventWatch(&WatchWindowEvents, &watch);
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (true) {
        if (input.Pump(engine->input()) || engine->platform().quitRequested)
            break;
        // A landscape or resized window shows the portrait game centred, the rest dark.
        screen.PlaceScreenInWindow(input.drawableWidth(), input.drawableHeight(), input.gameArea());
        if (watch.focusLost) {
            watch.focusLost = false;
            // The sight calibration round ends on a pause; leaving the window must not throw it away.
            if (!velkaro::RuntimeBootstrap::state.selection.debugSightAdjustActive)
                velkaro::RuntimeBootstrap::RequestGameplayPause();
        }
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
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        if (const double rest = FramePeriod(window->sdlWindow()) - spent; rest > 0.001)
            SDL_Delay(static_cast<Uint32>(rest * 1000));
    }
    SDL_DelEventWatch(&WatchWindowEvents, &watch);
    // GPU objects go while the context still exists; the recorder leaves the scene first.
    recorder.reset();
    engine.reset();
    vk::Log::SetSink(nullptr);
    return 0;
}
