#pragma once
// Small components of start-up and of the menu's wiring. Each holds one action that its owner sets
// (Configure or direct assignment) and runs it at the moment its name says.
#include "engine/core/Component.h"

#include <functional>

namespace velkaro {

// Waits one frame after it starts, runs onInitialize once and removes itself.
class DeferredMenuInitializer : public vk::Component {
public:
    std::function<void()> onInitialize;
    void Configure(std::function<void()> action) { onInitialize = std::move(action); }
    void Start() override;
    bool WantsUpdate() const override { return false; }

private:
    vk::Routine Run();
};

// Runs onBackPressed in every frame in which the system back key went down.
class BackActionListener : public vk::Component {
public:
    std::function<void()> onBackPressed;
    void Configure(std::function<void()> action) { onBackPressed = std::move(action); }
    void Update() override;
};

// Development shortcut: Space or Return starts a round, only when running inside the development
// environment; on devices it does nothing.
class MenuStartListener : public vk::Component {
public:
    std::function<void()> onStart;
    void Configure(std::function<void()> action) { onStart = std::move(action); }
    void Update() override;
};

// Runs onLateUpdate in every frame, after the scene's updates.
class LateUpdateAction : public vk::Component {
public:
    std::function<void()> onLateUpdate;
    void Configure(std::function<void()> action) { onLateUpdate = std::move(action); }
    void LateUpdate() override
    {
        if (onLateUpdate)
            onLateUpdate();
    }
};

// Hosts the routines of the round-complete sequence and the round timer; has no behaviour itself.
class RoundCompleteRunner : public vk::Component {
public:
    bool WantsUpdate() const override { return false; }
};

} // namespace velkaro
