/*
 * Builds the basic interface pieces the overlays share and works out the sizes they depend on. The
 * element builders return null without a parent and otherwise create the element in the parent's
 * scene. Text sizes go through ScaleUiFontSize, so callers pass unscaled sizes, and the rounded
 * sprite is kept in the shared HUD state for reuse.
 */
#include "UI/HudWidgets.h"

#include "Content/GameConstants.h"
#include "UI/HudState.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

#include <algorithm>

namespace velkaro::RuntimeBootstrap {

vk::Rect SafeAreaNow(int& width, int& height)
{
    if (vk::Engine* engine = vk::Engine::Current()) {
        width = engine->input().screenWidth();
        height = engine->input().screenHeight();
        return engine->input().safeArea();
    }
    width = 1080;
    height = 1920;
    return {0, 0, 1080, 1920};
}

float GetBottomBarHeight(float safeAreaHeight)
{
    // The result stays between 72 and 112: a height of 800 gives 17.6 and so 72, 1000 gives 22 and
    // so 88, and 1920 gives 42.24, capped at 28, so 112.
    const float s = safeAreaHeight * 0.022f;
    return s < 18 ? 72.0f : std::min(s, 28.0f) * 4;
}

int ScaleUiFontSize(int fontSize)
{
    // With a scale of 1.45, 52 becomes 75.4 and then 75, while 5 becomes 7.25 and is lifted to 12.
    const int scaled = static_cast<int>(vk::math::RoundHalfToEven(double(fontSize) * double(GlobalUiFontScale)));
    return scaled < 13 ? 12 : scaled;
}

std::shared_ptr<vk::Font> GetMenuUiFont()
{
    // The engine's one built-in typeface stands in for the platform's Arial / LegacyRuntime.
    return vk::Font::Default();
}

vk::Text* CreateBottomText(vk::SceneObject* parent, std::string name, int fontSize, vk::TextAnchor alignment,
                           vk::Vec2 anchorMin, vk::Vec2 anchorMax, vk::Vec2 size, vk::Vec2 anchoredPosition,
                           vk::Color colour)
{
    if (!parent)
        return nullptr;
    vk::RectTransform* rt =
        vk::ui::CreateElement(parent->scene(), std::move(name), parent, anchorMin, anchorMax, size, anchoredPosition);
    vk::Text* text = vk::ui::AddText(rt->gameObject(), "", ScaleUiFontSize(fontSize), alignment, colour);
    text->font = GetMenuUiFont();
    // A long line may run past the box sideways, but lines that don't fit its height are cut.
    // Callers that need wrapping change both settings afterwards, as the plinking grid does.
    text->horizontalOverflow = vk::HorizontalWrapMode::Overflow;
    text->verticalOverflow = vk::VerticalWrapMode::Truncate;
    return text;
}

vk::RectTransform* CreateSafeAreaRoot(vk::SceneObject* parent, std::string name, bool mirrorForInvertedPresentation)
{
    if (!parent)
        return nullptr;
    int w = 0, h = 0;
    const vk::Rect safe = SafeAreaNow(w, h);
    vk::RectTransform* rt = vk::ui::CreateElement(parent->scene(), std::move(name), parent);
    // The anchors come from the screen as it is at this moment; nothing here recomputes them if
    // the safe area changes later.
    vk::ApplySafeAreaAnchors(*rt, vk::ComputeSafeAreaAnchors(w, h, safe, mirrorForInvertedPresentation));
    return rt;
}

vk::RectTransform* CreateFullscreenRectTransform(vk::SceneObject* parent, std::string name)
{
    if (!parent)
        return nullptr;
    vk::RectTransform* rt = vk::ui::CreateElement(parent->scene(), std::move(name), parent);
    rt->Stretch();
    return rt;
}

std::shared_ptr<vk::Sprite> GetRoundedSprite()
{
    // Made on first use, and again on the next call if the HUD state has been cleared.
    if (!hudState.hud.roundedSprite)
        hudState.hud.roundedSprite = vk::Sprite::CreateRoundedRect(64, 11.5f, 12, "RuntimeRoundedSprite");
    return hudState.hud.roundedSprite;
}

void EnsureEventSystem(vk::SceneObject* parent)
{
    if (parent)
        vk::ui::EnsureEventSystem(parent->scene(), parent);
}

} // namespace velkaro::RuntimeBootstrap
