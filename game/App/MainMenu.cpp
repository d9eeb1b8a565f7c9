/*
 * Builds the start screen as a canvas under the given parent and ties one start callback to both
 * the button and a listener component. The weapon, level and score are read once during the call,
 * so showing other values takes a new menu.
 */
#include "App/MainMenu.h"

#include "App/GameplayHud.h"
#include "App/LevelCatalog.h"
#include "App/RuntimeBootstrap.h"
#include "App/StartupComponents.h"
#include "App/WeaponCatalog.h"
#include "Content/RangeLevelDefinition.h"
#include "Weapons/WeaponDefinition.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

namespace velkaro::RuntimeBootstrap {

// A compact start screen: the game's name, the chosen weapon and level, the last round's score and a
// start button (Space or Return also start it in the development build).
vk::SceneObject* BuildMenu(vk::SceneObject* parent, std::function<void()> onStart, int finalScore, int finalXCount)
{
    // The scene is reached through the parent, so without one there is nowhere to build and the
    // caller gets null.
    if (!parent)
        return nullptr;
    vk::Scene& scene = parent->scene();
    EnsureEventSystem(parent);
    vk::Canvas* canvas = vk::ui::CreateCanvas(scene, "MainMenu", parent, {1080, 1920}, 0.5f);
    vk::SceneObject* menu = canvas->gameObject();
    vk::RectTransform* background = CreateFullscreenRectTransform(menu, "MenuBackground");
    vk::ui::AddImage(background->gameObject(), vk::Color(0.06f, 0.07f, 0.1f, 1))->raycastTarget = true;

    auto text = [&](const char* name, std::string value, int size, vk::Vec2 position, vk::Color colour) {
        vk::RectTransform* rect = vk::ui::CreateElement(scene, name, menu, {0.5f, 0.5f}, {0.5f, 0.5f}, {960, 110}, position);
        vk::Text* t = vk::ui::AddText(rect->gameObject(), std::move(value), ScaleUiFontSize(size), vk::TextAnchor::MiddleCenter, colour);
        t->horizontalOverflow = vk::HorizontalWrapMode::Wrap;
        return t;
    };
    text("MenuTitle", "VELKARO", 64, {0, 520}, vk::Color(0.95f, 0.78f, 0.3f, 1));
    const auto weapon = GetActiveWeaponDefinition();
    const auto level = GetActiveLevelDefinition();
    // Without an active weapon the line shows a fixed name, while a missing level leaves its line
    // blank.
    text("MenuWeapon", weapon ? weapon->displayName : std::string("M1911"), 36, {0, 300}, vk::Color::White());
    text("MenuLevel", level ? level->displayName : std::string(), 28, {0, 200}, vk::Color(0.8f, 0.84f, 0.9f, 1));
    // A negative score means there is no last round to show, while zero is a real result. A score
    // of 95 with 3 X reads "Last round: 95 (3X)".
    if (finalScore >= 0)
        text("MenuLastScore", finalXCount > 0 ? vk::Format("Last round: {0} ({1}X)", finalScore, finalXCount)
                                              : vk::Format("Last round: {0}", finalScore),
             30, {0, 80}, vk::Color(0.8f, 0.84f, 0.9f, 1));

    vk::Button* start = vk::ui::CreateButton(scene, "StartButton", menu, "Start", ScaleUiFontSize(40),
                                             vk::Color(0.2f, 0.45f, 0.3f, 1), vk::Color::White());
    auto* rect = start->gameObject()->GetComponent<vk::RectTransform>();
    // With both anchors and the pivot at the centre, sizeDelta is the button's full size and the
    // position puts its middle 160 units below the menu's centre.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = {520, 130};
    rect->anchoredPosition = {0, -160};
    if (auto* image = start->gameObject()->GetComponent<vk::UiImage>())
        image->sprite = GetRoundedSprite();
    // The callback is captured by value because the button outlives this call. Calling an empty
    // std::function would throw, hence the check.
    start->onClick.Add([onStart] {
        if (onStart)
            onStart();
    });
    menu->AddComponent<MenuStartListener>()->Configure(onStart);
    return menu;
}

} // namespace velkaro::RuntimeBootstrap
