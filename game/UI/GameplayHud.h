#pragma once
// The heads-up display of a round (its small builders are HudWidgets.h).
// BuildGameplayHud runs at every round start and returns the display's root "HUD" (owned by the scene,
// destroyed by the session at the end of the round); it stores the round-complete and cease-fire
// handles in RuntimeBootstrap::hudState.hud. What it must know of the round and the player comes in
// HudRoundSettings, filled by the session, so the display reads none of the session's choices itself.
#include "Content/PreferenceModes.h"

#include <functional>
#include <memory>

namespace vk {
class Camera;
class RenderTexture;
class SceneObject;
} // namespace vk

namespace velkaro {

class ScoreSystem;
class WeaponState;
class TargetSystem;
class WeaponController;
class RangeGestureInput;
class WeaponView;

// The display's settings for one round. The defaults give the plain display: upright, at the high
// preset, an ordinary round.
struct HudRoundSettings {
    bool presentationInverted = false; // the player's upside-down orientation
    GraphicsQualityMode graphicsQuality = GraphicsQualityMode::High; // the eye-focus blur follows it
    bool calibration = false;   // the sight calibration round: its pads and picture, no tutorial
    bool timedPlinking = false; // a course: no magnified view to hold
    vk::SceneObject* scoredTarget = nullptr; // what the calibration pads zero the sights on
};

namespace RuntimeBootstrap {

vk::SceneObject* BuildGameplayHud(vk::SceneObject* parent, ScoreSystem* scoreSystem, WeaponState* weaponState,
                                  TargetSystem* targetSystem, WeaponController* weapon, RangeGestureInput* gestureInput,
                                  WeaponView* weaponView, std::function<void()> onBack, vk::Camera* targetCamera,
                                  std::shared_ptr<vk::RenderTexture> targetRenderTexture, vk::Camera* sightCamera,
                                  std::shared_ptr<vk::RenderTexture> sightRenderTexture, bool enableRealLifeVisionFocus,
                                  vk::SceneObject* focusDistanceTarget, const HudRoundSettings& settings = {});

// The hidden round-complete panel and cease-fire overlay under `parent`, replacing earlier ones.
void BuildRoundCompletePanel(vk::SceneObject* parent);
void BuildCeaseFireOverlay(vk::SceneObject* parent);

} // namespace RuntimeBootstrap
} // namespace velkaro
