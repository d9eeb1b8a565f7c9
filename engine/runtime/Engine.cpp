/*
 * Builds the engine's services in dependency order and takes them down in a fixed one. The data
 * directory is created and locked first, because the outcome decides how the settings store is
 * opened; the scene follows, and then input, physics, audio and a renderer are attached to it.
 * Each engine remembers the one that was current before it and puts it back when destroyed, which
 * relies on nested engines ending in the reverse order of their creation.
 */
#include "engine/runtime/Engine.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectoryLock.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Files.h"
#include "engine/render/Font.h"
#include "engine/render/NullRenderSystem.h"

#include <cstdlib>

namespace vk {

namespace {
Engine*& CurrentEngine()
{
    static Engine* current = nullptr;
    return current;
}
} // namespace

std::filesystem::path Engine::DefaultDataDirectory()
{
    // An empty variable counts as unset. With no XDG_DATA_HOME and HOME=/home/user the result is
    // /home/user/.local/share/velkaro.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "velkaro";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "velkaro";
    return std::filesystem::temp_directory_path() / "velkaro";
}

// The argument is moved from at once, so the later initialisers read options_, which is declared
// before the members that use it.
Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      dataDirectory_(options_.dataDirectory.empty() ? DefaultDataDirectory() : options_.dataDirectory),
      resources_(options_.assetRoot),
      bridge_(std::make_unique<DesktopNativeBridge>())
{
    std::string error;
    // A failure is only logged; construction goes on.
    if (!files::CreateDirectories(dataDirectory_, &error))
        Log::Warning("Engine", "Cannot create data directory " + dataDirectory_.string() + ": " + error);
    AcquireDataDirectory();
    // Must come after AcquireDataDirectory: dataDirectoryWritable() is false until the lock exists
    // and is held.
    settings_ = std::make_unique<SettingsStore>(dataDirectory_ / "settings.json", !dataDirectoryWritable());
    previous_ = CurrentEngine();
    CurrentEngine() = this;
    Font::SetDefaultResources(&resources_);
    scene_ = std::make_unique<Scene>();
    scene_->AddSystem(&input_);
    physics_ = std::make_unique<PhysicsWorld>(*scene_);
    scene_->AddSystem(physics_.get());
    audio_ = std::make_unique<AudioSystem>(AudioSystem::CreateBackend(options_.headless));
    audio_->SetPauseFlag(&platform_.audioPaused);
    audio_->Attach(*scene_);
    // Null installs the null back end, so renderer() has an object to refer to from here on.
    SetRenderer(nullptr);
}

Engine::~Engine()
{
    // The scene goes first: components may still read services while they are destroyed.
    scene_.reset();
    while (!shutdownCallbacks_.empty()) {
        // Taken off the list before it runs, so a callback may itself call AtShutdown; the loop
        // then runs the newcomer next.
        const std::function<void()> callback = std::move(shutdownCallbacks_.back());
        shutdownCallbacks_.pop_back();
        callback();
    }
    physics_.reset();
    audio_.reset();
    if (CurrentEngine() == this) {
        CurrentEngine() = previous_;
        Font::SetDefaultResources(previous_ ? &previous_->resources_ : nullptr);
    }
}

Engine* Engine::Current() { return CurrentEngine(); }

DeviceInfo Engine::device() const { return DeviceInfo::Current(input_.screenWidth(), input_.screenHeight()); }

bool Engine::dataDirectoryWritable() const { return dataLock_ && dataLock_->held(); }

void Engine::AcquireDataDirectory()
{
    using Wait = DataDirectoryLock::Wait;
    dataLock_ = std::make_unique<DataDirectoryLock>(dataDirectory_, options_.waitForDataDirectory ? Wait::UntilFree : Wait::No);
    // Returning here also skips the cleanup below, which could otherwise delete a temporary file
    // that the lock's holder is still writing.
    if (!dataLock_->held()) {
        Log::Warning("Engine", "Running read-only: " + dataLock_->error() +
                                   "; settings, rounds and pictures of this run are not saved.");
        return;
    }
    if (dataLock_->wasBusy())
        Log::Info("Engine", "Waited for another program to leave the data directory " + dataDirectory_.string() + ".");
    // Nothing else writes here now, so any temporary file is one an interrupted save left behind.
    if (const int stale = files::RemoveStaleTemporaries(dataDirectory_); stale > 0)
        Log::Info("Engine", "Removed " + std::to_string(stale) + " unfinished temporary file(s) from the data directory.");
}

void Engine::SetRenderer(std::unique_ptr<RenderSystem> renderer)
{
    // The old system leaves the scene before the assignment below destroys it; otherwise the scene
    // would be left with a pointer to a dead object.
    if (renderer_)
        scene_->RemoveSystem(renderer_.get());
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderSystem>();
    scene_->AddSystem(renderer_.get());
}

void Engine::SetBridge(std::unique_ptr<NativeBridge> bridge)
{
    bridge_ = bridge ? std::move(bridge) : std::make_unique<DesktopNativeBridge>();
}

void Engine::RunFrames(int count, float deltaSeconds)
{
    for (int i = 0; i < count; ++i)
        Frame(deltaSeconds);
}

} // namespace vk
