#pragma once
// The running engine: the scene with its frame loop and the platform services (input, physics, settings,
// resources, data directory, native bridge, platform flags). It stands above every other engine folder:
// it creates the subsystems, attaches them to its scene (where components and systems find them) and
// hands each what it needs (audio the pause flag, the default font the resources); none of them calls
// back up to it. One engine is current at a time; the game, whose composition root it is, reaches it
// through Engine::Current(). Created by the desktop program, the web page, the headless runner or a test
// fixture, and destroyed after everything that uses it.
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SettingsStore.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vk {

class AudioSystem;
class DataDirectoryLock;
class RenderSystem;
struct DeviceInfo;

struct EngineOptions {
    std::filesystem::path dataDirectory; // empty: the XDG data home's "velkaro" folder
    std::filesystem::path assetRoot;     // empty: found beside the program
    bool headless = true;                // no window; the frame loop is driven by the caller
    // When another program holds the data directory: false runs this one read-only (nothing written
    // there), true waits until the other has finished.
    bool waitForDataDirectory = false;
};

// Things the game asks of the platform that have no effect headless but are kept so tests can see them.
struct PlatformState {
    bool autorotatePortrait = true, autorotatePortraitUpsideDown = true;
    bool autorotateLandscapeLeft = true, autorotateLandscapeRight = true;
    bool backKeyQuitsApplication = true;
    bool activityIndicatorVisible = true;
    bool audioPaused = false;
    bool quitRequested = false;
    bool runningInEditor = false; // development shortcuts (keyboard start) only here
    // A desktop window: mouse and keyboard stand in for the touch screen, the sensors and the volume
    // keys, and the on-screen help names them.
    bool desktopControls = false;
    int qualityLevel = 0;
    float resolutionScale = 1.0f;
    // Graphics quality: the levels the platform offers (qualityLevel indexes them) and what the chosen
    // preset allows. Cameras read the switches when they draw; images they render into take
    // renderTextureAntiAliasing samples.
    std::vector<std::string> qualityLevelNames{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    int pixelLightCount = 28;
    bool cameraHdrAllowed = true;
    bool cameraMsaaAllowed = true;
    int renderTextureAntiAliasing = 2;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    Scene& scene() { return *scene_; }
    Input& input() { return input_; }
    PhysicsWorld& physics() { return *physics_; }
    SettingsStore& settings() { return *settings_; }
    Resources& resources() { return resources_; }
    NativeBridge& bridge() { return *bridge_; }
    void SetBridge(std::unique_ptr<NativeBridge> bridge);
    PlatformState& platform() { return platform_; }
    // Sound: a device when one opens (never headless), else silent; paused by platform().audioPaused.
    AudioSystem& audio() { return *audio_; }
    // The drawing system (the null back end unless a window or offscreen context installed another).
    RenderSystem& renderer() { return *renderer_; }
    // Installs a render system in place of the current one (none: back to the null back end).
    void SetRenderer(std::unique_ptr<RenderSystem> renderer);
    const std::filesystem::path& dataDirectory() const { return dataDirectory_; }
    // Whether this program owns the data directory (holds its lock) and may write there. A second
    // program on the same directory runs without writing: no settings, history or pictures are stored.
    bool dataDirectoryWritable() const;
    bool headless() const { return options_.headless; }
    // This machine as the game sees it: the device's figures with the screen of this engine's input.
    DeviceInfo device() const;

    // Runs `callback` when this engine is destroyed, after its scene and before its services, the last one
    // registered first. Code that keeps process-wide hooks or caches for the session running on this engine
    // forgets them here, so whatever runs on the next engine (a test's, the runner's next session) starts
    // from a clean slate instead of inheriting them.
    void AtShutdown(std::function<void()> callback) { shutdownCallbacks_.push_back(std::move(callback)); }

    void Frame(float deltaSeconds) { scene_->Frame(deltaSeconds); }
    void RunFrames(int count, float deltaSeconds = 1.0f / 60.0f);

    static std::filesystem::path DefaultDataDirectory();

private:
    void AcquireDataDirectory();

    EngineOptions options_;
    std::filesystem::path dataDirectory_;
    std::unique_ptr<DataDirectoryLock> dataLock_; // held for the engine's lifetime
    Input input_;
    std::unique_ptr<SettingsStore> settings_;
    Resources resources_;
    std::unique_ptr<NativeBridge> bridge_;
    PlatformState platform_;
    std::unique_ptr<RenderSystem> renderer_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<PhysicsWorld> physics_; // outlives the scene's components, which leave it as they go
    std::unique_ptr<AudioSystem> audio_; // outlives the scene: sources stop their voices as they go
    std::vector<std::function<void()>> shutdownCallbacks_;
    Engine* previous_ = nullptr;
};

} // namespace vk
