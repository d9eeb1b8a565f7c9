#pragma once
// Builds the menu once the display has stopped changing size: two stable end-of-frame readings in a
// row, or after twelve at most. A newer Configure supersedes a pending one.
#include "engine/core/Component.h"

#include <functional>

namespace velkaro {

class InitialMenuPresenter : public vk::Component {
public:
    void Configure(vk::SceneObject* parent, std::function<void()> onStartAction, int score, int xCount);
    bool WantsUpdate() const override { return false; }

    vk::Ref<vk::SceneObject> menuParent;
    std::function<void()> onStart;
    int finalScore = -1;
    int finalXCount = 0;
    vk::RoutineId routine = 0;
    int requestVersion = 0;

private:
    vk::Routine BuildWhenDisplayIsReady(int version);
};

namespace RuntimeBootstrap {

// The menu is the session's screen between rounds, recorded as state.scene.activeMenu by these two
// only: ShowMenu builds it under `parent` with the last round's result and forgets it again when its
// start action has switched it off; CloseMenu switches it off and lets it go at the end of the frame.
void ShowMenu(vk::SceneObject* parent, std::function<void()> onStart, int finalScore, int finalXCount);
void CloseMenu();

} // namespace RuntimeBootstrap
} // namespace velkaro
