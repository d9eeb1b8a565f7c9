#pragma once
// The main menu between sessions. (Interim form: the complete menu replaces this.)
#include <functional>

namespace vk {
class SceneObject;
}

namespace velkaro::RuntimeBootstrap {

// Builds the menu under `parent` and returns its root.
vk::SceneObject* BuildMenu(vk::SceneObject* parent, std::function<void()> onStart, int finalScore, int finalXCount);

} // namespace velkaro::RuntimeBootstrap
