/*
 * Looks up the current engine on every call and keeps no pointer to it; the engine and scene
 * accessors abort without one, while the quit request is simply dropped.
 */
#include "Runtime/RunningEngine.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

#include <cstdlib>

namespace velkaro::RuntimeBootstrap {

vk::Engine& CurrentEngine()
{
    vk::Engine* engine = vk::Engine::Current();
    if (!engine) {
        vk::Log::Error("RuntimeBootstrap", "No engine is running.");
        std::abort();
    }
    return *engine;
}

vk::Scene& CurrentScene() { return CurrentEngine().scene(); }

void RequestApplicationQuit()
{
    if (vk::Engine* engine = vk::Engine::Current())
        engine->platform().quitRequested = true;
}

} // namespace velkaro::RuntimeBootstrap
