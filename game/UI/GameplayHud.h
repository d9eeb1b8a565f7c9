#pragma once
// The heads-up display of a round and the small interface builders the menu and other overlays share.
// BuildGameplayHud runs at every round start and returns the display's root "HUD" (owned by the scene,
// destroyed by the session at the end of the round); it stores the round-complete and cease-fire
// handles in RuntimeBootstrap::state.
#include "engine/core/Math.h"
#include "engine/render/TextMesh.h"

#include <functional>
#include <memory>
#include <string>

namespace vk {
class Camera;
class Font;
class RectTransform;
class RenderTexture;
class SceneObject;
class Text;
struct Sprite;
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

// Height of the bottom bar for a safe area this many pixels high.
float GetBottomBarHeight(float safeAreaHeight);
// n x 1.45 rounded half to even; results below 13 give 12.
int ScaleUiFontSize(int fontSize);
std::shared_ptr<vk::Font> GetMenuUiFont();
vk::Text* CreateBottomText(vk::SceneObject* parent, std::string name, int fontSize, vk::TextAnchor alignment,
                           vk::Vec2 anchorMin, vk::Vec2 anchorMax, vk::Vec2 size, vk::Vec2 anchoredPosition,
                           vk::Color colour);
vk::RectTransform* CreateSafeAreaRoot(vk::SceneObject* parent, std::string name, bool mirrorForInvertedPresentation);
vk::RectTransform* CreateFullscreenRectTransform(vk::SceneObject* parent, std::string name);
// "RuntimeRoundedSprite": 64 x 64, corner radius 11.5, 12-pixel nine-slice border; made once.
std::shared_ptr<vk::Sprite> GetRoundedSprite();
void EnsureEventSystem(vk::SceneObject* parent);
// The hidden round-complete panel and cease-fire overlay under `parent`, replacing earlier ones.
void BuildRoundCompletePanel(vk::SceneObject* parent);
void BuildCeaseFireOverlay(vk::SceneObject* parent);

} // namespace RuntimeBootstrap
} // namespace velkaro
