/*
 * Calls actions that other code has stored here, one of them a frame after start and the others on
 * a key press polled in Update; an unset action is skipped.
 */
#include "UI/StartupComponents.h"

#include "engine/core/Scene.h"
#include "engine/runtime/Engine.h"

namespace velkaro {

void DeferredMenuInitializer::Start() { StartRoutine(Run()); }

vk::Routine DeferredMenuInitializer::Run()
{
    co_await vk::NextFrame();
    if (onInitialize)
        onInitialize();
    // Removed even when no action was set, so one assigned later never runs.
    scene().Destroy(this);
}

void BackActionListener::Update()
{
    vk::Engine* engine = vk::Engine::Current();
    if (engine && engine->input().GetKeyDown(vk::Key::Escape) && onBackPressed)
        onBackPressed();
}

void MenuStartListener::Update()
{
    vk::Engine* engine = vk::Engine::Current();
    if (!engine || !engine->platform().runningInEditor || !onStart)
        return;
    if (engine->input().GetKeyDown(vk::Key::Space) || engine->input().GetKeyDown(vk::Key::Return))
        onStart();
}

} // namespace velkaro
