#pragma once
// The small interface builders the heads-up display, the menu and the other overlays share: texts in
// the menu font, safe-area and full-screen roots, the rounded sprite and the event system. Each builds
// under the given parent (nothing without one) and leaves ownership with the scene.
#include "engine/core/Math.h"
#include "engine/render/TextMesh.h"

#include <memory>
#include <string>

namespace vk {
class Font;
class RectTransform;
class SceneObject;
class Text;
struct Sprite;
} // namespace vk

namespace velkaro::RuntimeBootstrap {

// The screen's size and safe area now (1080 x 1920, all safe, without an engine).
vk::Rect SafeAreaNow(int& width, int& height);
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

} // namespace velkaro::RuntimeBootstrap
