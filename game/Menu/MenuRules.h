#pragma once
// The rules behind the main menu's choices, kept apart from its scene objects so they can be checked
// on their own: which layout the screen gets, how a chosen distance snaps to the level's grid, the
// row labels, the distance the round starts at, and what the system back key does given what is open.
// A level argument that is absent means the active level.
#include <string>
#include <vector>

namespace velkaro {
struct RangeLevelDefinition;
}

namespace velkaro::RuntimeBootstrap {

// Tall phones (height / width at least 1.9, the width taken as at least 1) get the compact menu.
bool IsCompactMenu(int screenWidth, int screenHeight);

// The level's default when it locks the distance; otherwise the nearest multiple of 5 (halves to
// even) clamped into the level's range.
int SnapDistanceYards(int yards, int minimumYards, int maximumYards, int defaultYards, bool locked);
// The same against the active level's rules.
int SnapDistanceYards(int yards);
// One option every 5 yards from the active level's minimum up to its maximum (at most the farthest
// distance the range places a target, MaxTargetDistanceMeters).
std::vector<int> GetMenuDistanceOptions();
// The menu's distance in metres for the round: yards x 0.9144 kept inside the active level's range,
// whose top is also capped at the range's farthest stand (MaxTargetDistanceMeters).
float GetMenuStartDistanceMeters(int selectedYards);

// "Plinking" for a timed plinking level, the target's name on a level built around one reactive
// target ("Watermelon"), else "Bullseye 10 shots".
std::string GetMenuTypeLabel(const RangeLevelDefinition* level);
// The label of the level's selected time profile.
std::string GetMenuTimeLabel(const RangeLevelDefinition* level);
// The height picker's choices in feet: 5.0 to 7.0 in steps of 0.1.
std::vector<float> GetMenuHeightOptionsFeet();

// What is open on the menu when the back key goes down.
struct MenuOpenState {
    int currentView = 0; // 0 main, 1 settings, 2 history
    bool quitConfirmOpen = false;
    bool historyPreviewOpen = false;
    bool heightPopupOpen = false;
    bool plinkingPopupOpen = false;
    bool distancePopupOpen = false;
    bool timePopupOpen = false;
    bool typePopupOpen = false;
};

enum class MenuBackAction {
    HideQuitConfirm,
    CloseHistoryPreview,
    CloseHeightPopup,
    ClosePlinkingPopup,
    CloseDistancePopup,
    CloseTimePopup,
    CloseTypePopup,
    ShowMainView,
    ShowQuitConfirm,
};

// The first of: hide the quit question, close the snapshot preview, close the topmost popup (height,
// plinking targets, distance, time, type), leave settings or history, ask whether to quit.
MenuBackAction ResolveMenuBackAction(const MenuOpenState& open);

} // namespace velkaro::RuntimeBootstrap
