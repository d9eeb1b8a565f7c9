#pragma once
// What the heads-up display keeps for the round: the handles of the display's parts the session and
// the runner reach, the magnified target view, and the plinking grid overlay with its cells. Written
// by the display's builders and parts (GameplayHud.h, HudWidgets.h, TargetMagnifierUi.h,
// TargetMagnifierView.h, PlinkingTargetGrid.h); the session reaches it as RuntimeBootstrap::state.hud,
// .magnifier and .plinkingGrid, and its ResetState clears it.
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace vk {
class SceneObject;
class Text;
class RectTransform;
class Button;
struct Sprite;
} // namespace vk

namespace velkaro {

class RoundCompleteRunner;
class RangeGestureInput;
class TargetMagnifierView;
struct PlinkingTargetGridCell;

// Written by BuildGameplayHud (GameplayHud.h) and, for the shared sprite, HudWidgets.h.
struct HudHandles {
    vk::Ref<RoundCompleteRunner> roundCompleteRunner;
    vk::Ref<vk::SceneObject> roundCompletePanel, ceaseFireOverlay;
    vk::Ref<vk::Text> previewScoreText, roundCompleteScoreText, ceaseFireText;
    vk::Ref<vk::RectTransform> previewScoreRect, roundCompleteScoreRect, roundCompleteMenuRect;
    vk::Ref<vk::Button> roundCompleteMenuButton;
    vk::Ref<RangeGestureInput> debugGestureInput;
    std::shared_ptr<vk::Sprite> roundedSprite;
};

// The magnified target view: its overlay object, its backdrop and the view with the rest of its round
// (cameras, pictures, buttons, whether the player holds it open: IsMagnifierTargetHeld). Written by
// TargetMagnifierUi.h when it builds the view.
struct MagnifierState {
    vk::Ref<vk::SceneObject> magnifierOverlay;
    vk::Ref<vk::SceneObject> magnifierBackdrop;
    vk::Ref<TargetMagnifierView> magnifierView;
};

// The plinking grid overlay, its size in canvas units, whether it shows, and one cell per course
// target summary. Written by PlinkingTargetGrid.h only.
struct PlinkingGridState {
    std::vector<std::shared_ptr<PlinkingTargetGridCell>> plinkingTargetGridTexts;
    vk::Ref<vk::SceneObject> plinkingTargetGridOverlay;
    bool plinkingTargetGridOverlayVisible = false;
    float plinkingTargetGridOverlayWidth = 0, plinkingTargetGridOverlayHeight = 0;
};

struct HudState {
    HudHandles hud;
    MagnifierState magnifier;
    PlinkingGridState plinkingGrid;
};

namespace RuntimeBootstrap {

inline HudState hudState;

} // namespace RuntimeBootstrap
} // namespace velkaro
