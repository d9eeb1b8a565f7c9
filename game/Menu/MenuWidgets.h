#pragma once
// The building blocks of the main menu's screens: texts, rounded buttons, setting rows and the
// dimmed selection popups with their option lists. Everything is created under the given parent and
// owned by the scene (it goes with the menu). Sizes are canvas units of the menu's 1080 x 1920
// reference; font sizes are the unscaled ones (ScaleUiFontSize is applied here).
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/TextMesh.h"

#include <functional>
#include <string>

namespace vk {
class Button;
class RectTransform;
class SceneObject;
class ScrollRect;
class Text;
} // namespace vk

namespace velkaro::RuntimeBootstrap {

namespace MenuColours {
inline constexpr vk::Color Background{0.055f, 0.065f, 0.09f, 1};
inline constexpr vk::Color Card{0.1f, 0.12f, 0.17f, 0.97f};
inline constexpr vk::Color Button{0.2f, 0.29f, 0.4f, 0.98f};
inline constexpr vk::Color Secondary{0.16f, 0.2f, 0.28f, 0.98f};
inline constexpr vk::Color Start{0.18f, 0.5f, 0.32f, 1};
inline constexpr vk::Color Selected{0.78f, 0.56f, 0.16f, 1};
inline constexpr vk::Color Text{0.95f, 0.95f, 0.95f, 1};
inline constexpr vk::Color Muted{0.68f, 0.72f, 0.8f, 1};
inline constexpr vk::Color Accent{0.95f, 0.78f, 0.3f, 1};
inline constexpr vk::Color Dim{0, 0, 0, 0.72f};
} // namespace MenuColours

// A text element filling `parent` (inset by `inset` on every side) in the menu font, wrapping, rich text on.
vk::Text* CreateMenuText(vk::SceneObject* parent, std::string name, std::string text, int fontSize,
                         vk::TextAnchor alignment, vk::Color colour);
// A button with the rounded sprite and a centred white label "Label" of the given size.
vk::Button* CreateMenuButton(vk::SceneObject* parent, std::string name, std::string label, int fontSize,
                             vk::Color colour);
vk::Text* GetButtonLabel(vk::Button* button);
// Turns the button on or off and greys its label while off.
void SetMenuButtonInteractable(vk::Button* button, bool interactable);
// The button's face colour (normal state).
void SetMenuButtonColour(vk::Button* button, vk::Color colour);

// Anchors the element across its parent's width at the top: `top` units down, `height` tall, `inset`
// in from each side.
void PlaceFromTop(vk::RectTransform* rect, float top, float height, float inset);
// A fixed-size element centred on a point of its parent.
void PlaceCentred(vk::RectTransform* rect, vk::Vec2 size, vk::Vec2 position);

// Destroys every child of `parent` at the end of the frame, detaching them now so that rebuilt
// children are the only ones found under their names (safe inside a child's own click).
void DestroyChildren(vk::SceneObject* parent);

// A setting row: a rounded card (itself a button) with an optional "Caption" and the "Value" text on
// the left and a "Button" on the right. Tapping either runs `onTap`.
struct MenuRow {
    vk::Ref<vk::SceneObject> root;
    vk::Ref<vk::Text> value;
    vk::Ref<vk::Button> card, button;
    void SetInteractable(bool interactable) const;
};
MenuRow BuildMenuRow(vk::SceneObject* parent, std::string name, std::string caption, std::string buttonLabel,
                     int valueFontSize, std::function<void()> onTap);

// A dimming overlay that swallows taps, with a centred card holding "Title", a scrolling "List" and a
// "CloseButton". Hidden until opened.
struct MenuPopup {
    vk::Ref<vk::SceneObject> root;
    vk::Ref<vk::Text> title;
    vk::Ref<vk::ScrollRect> list;
    vk::Ref<vk::RectTransform> content;
    bool IsOpen() const;
    void Open() const;
    void Close() const;
    void ClearOptions() const;
    // Sizes the card for this many options (at most maxHeight tall; the list scrolls beyond).
    void FitToOptions(int count, float optionHeight, float maxHeight) const;
};
MenuPopup BuildMenuPopup(vk::SceneObject* parent, std::string name, std::string title, vk::Vec2 cardSize);
// One option button of the list: `height` tall, a centred label of `fontSize`,
// highlighted when selected.
vk::Button* AddMenuOption(const MenuPopup& popup, std::string name, std::string label, float height, int fontSize,
                          bool selected, std::function<void()> onChoose);

} // namespace velkaro::RuntimeBootstrap
