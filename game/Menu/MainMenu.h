#pragma once
// The main menu between sessions: a full-screen overlay canvas "MainMenu" with the weapon showcase,
// the round set-up rows and their selection popups, the start button, the settings screen, the round
// history screen and the quit confirmation. Built by the display-ready wait at start-up and by
// EndRange after a round; it keeps no state of its own between builds (catalogs, selections and
// preferences are read afresh). The start action switches it off and it goes at the end of the frame,
// so starting from inside one of its own buttons is safe; it runs at most once per menu.
#include <functional>

namespace vk {
class SceneObject;
}

namespace velkaro::RuntimeBootstrap {

// Builds the menu under `parent` and returns its root. finalScore is the last round's score (-1: none
// yet), shown with its X count on the main view.
vk::SceneObject* BuildMenu(vk::SceneObject* parent, std::function<void()> onStart, int finalScore, int finalXCount);

} // namespace velkaro::RuntimeBootstrap
