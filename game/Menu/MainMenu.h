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

// The last round's result as the main view shows it; a score of -1 means no round yet.
struct LastRoundResult {
    int score = -1;
    int xCount = 0;
    bool timedPlinking = false;
};

// Builds the menu under `parent` and returns its root.
vk::SceneObject* BuildMenu(vk::SceneObject* parent, std::function<void()> onStart, const LastRoundResult& lastRound);

} // namespace velkaro::RuntimeBootstrap
