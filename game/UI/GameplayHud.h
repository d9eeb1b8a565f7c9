#pragma once
// The heads-up display of a round (its small builders are HudWidgets.h).
// BuildGameplayHud runs at every round start and returns the display's root "HUD" (owned by the scene,
// destroyed by the session at the end of the round); it stores the round-complete and cease-fire
// handles in RuntimeBootstrap::hudState.hud.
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

namespace RuntimeBootstrap {

vk::SceneObject* BuildGameplayHud(vk::SceneObject* parent, ScoreSystem* scoreSystem, WeaponState* weaponState,
                                  TargetSystem* targetSystem, WeaponController* weapon, RangeGestureInput* gestureInput,
                                  WeaponView* weaponView, std::function<void()> onBack, vk::Camera* targetCamera,
                                  std::shared_ptr<vk::RenderTexture> targetRenderTexture, vk::Camera* sightCamera,
                                  std::shared_ptr<vk::RenderTexture> sightRenderTexture, bool enableRealLifeVisionFocus,
                                  vk::SceneObject* focusDistanceTarget);

// The hidden round-complete panel and cease-fire overlay under `parent`, replacing earlier ones.
void BuildRoundCompletePanel(vk::SceneObject* parent);
void BuildCeaseFireOverlay(vk::SceneObject* parent);

} // namespace RuntimeBootstrap
} // namespace velkaro
