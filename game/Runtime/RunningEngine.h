#pragma once
// The engine the game runs on, as the game's own code reaches it: its scene and the quit request (the
// settings store is StoredSettings.h). One engine runs at a time (vk::Engine::Current); main thread only.
namespace vk {
class Engine;
class Scene;
} // namespace vk

namespace velkaro::RuntimeBootstrap {

// The running engine. Nothing in the program runs without one: reaching here without one is a wiring
// fault, logged before the process aborts.
vk::Engine& CurrentEngine();
// The scene of the running engine.
vk::Scene& CurrentScene();
// Asks the platform to quit the application (the menu's quit confirmation); nothing without an engine.
void RequestApplicationQuit();

} // namespace velkaro::RuntimeBootstrap
