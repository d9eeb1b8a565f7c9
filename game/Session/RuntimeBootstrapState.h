#pragma once
// The session state of RuntimeBootstrap: every value lives for the session, which ends with the engine
// RuntimeBootstrap::Initialize ran on (Shutdown resets it then), and is touched only on the main thread.
// Defaults are those of a fresh start. Tests that fill it without Initialize start and end with
// `RuntimeBootstrap::ResetState()`.
//
// Each value has one writer. The session writes the round (kept in RoundState.h, below the display
// that shows it) and the scene's long-lived objects; the other groups are kept by the layer that
// writes them (ContentState.h, RangeState.h, HudState.h) and reached here by reference, so the layers
// below never include this header: what they need of the session is handed to them when they are
// built or configured. GameConstants.h comes along for the session's users.
#include "Content/ContentState.h"
#include "Content/GameConstants.h"
#include "Content/RoundState.h"
#include "Range/RangeState.h"
#include "UI/HudState.h"

#include "engine/core/Object.h"

namespace vk {
class SceneObject;
}

namespace velkaro {

class VolumeButtonInput;
class AimSolver;

// The long-lived objects of the scene: the menu or the round's range, display and camera rig, and the
// input components every round shares. Written by the session (RuntimeBootstrap.h, RangeSession.h);
// the menu only by ShowMenu and CloseMenu (InitialMenuPresenter.h).
struct SceneHandles {
    vk::Ref<vk::SceneObject> activeMenu, activeHud, activeRange, activeCameraRig;
    vk::Ref<VolumeButtonInput> volumeInputBridge;
    vk::Ref<AimSolver> activeAimSolver;
};

struct RuntimeBootstrapState {
    bool initialized = false; // written by Initialize
    SceneHandles scene;
    // Kept below, where the display reads it; written by the range session only.
    RoundState& round = RuntimeBootstrap::roundState;
    // Kept by the layers below (see their headers for the writers).
    CatalogState& catalog = RuntimeBootstrap::contentState.catalog;
    SelectionState& selection = RuntimeBootstrap::contentState.selection;
    PreferenceState& preferences = RuntimeBootstrap::contentState.preferences;
    RangeLayoutState& range = RuntimeBootstrap::rangeState.layout;
    PlinkingRoundState& plinking = RuntimeBootstrap::rangeState.plinking;
    HudHandles& hud = RuntimeBootstrap::hudState.hud;
    MagnifierState& magnifier = RuntimeBootstrap::hudState.magnifier;
    PlinkingGridState& plinkingGrid = RuntimeBootstrap::hudState.plinkingGrid;
};

namespace RuntimeBootstrap {

inline RuntimeBootstrapState state;

// Every group of the session, the layers' own included, back to a fresh start.
void ResetState();

} // namespace RuntimeBootstrap
} // namespace velkaro
