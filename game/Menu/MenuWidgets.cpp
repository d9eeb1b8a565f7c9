/*
 * Assembles the menu's controls from a few shared pieces: texts and rounded images make buttons,
 * and these make rows and popups. The structs returned hold only Refs to scene objects, so copies
 * of a MenuRow or MenuPopup act on the same controls. Some helpers find children by name
 * (\"Label\" in a button, \"Card\" in a popup), so those names must stay the same where they are
 * created and looked up. The builders use their parent without a null check, while most helpers
 * that act on existing controls do nothing once the control is gone.
 */
#include "Menu/MenuWidgets.h"

#include "UI/HudWidgets.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <vector>

namespace velkaro::RuntimeBootstrap {

namespace {

vk::UiImage* AddRoundedImage(vk::SceneObject* object, vk::Color colour)
{
    vk::UiImage* image = vk::ui::AddImage(object, colour);
    // Sliced drawing keeps the corners at their own size, so one sprite serves elements of any
    // shape.
    image->SetSprite(GetRoundedSprite(), vk::ImageType::Sliced);
    return image;
}

} // namespace

// The text fills its parent, and callers narrow it afterwards through its offsets. Whatever does
// not fit after wrapping is cut off, which is why callers with long texts turn on best fit.
vk::Text* CreateMenuText(vk::SceneObject* parent, std::string name, std::string text, int fontSize,
                         vk::TextAnchor alignment, vk::Color colour)
{
    vk::RectTransform* rect = vk::ui::CreateElement(parent->scene(), std::move(name), parent);
    rect->Stretch();
    vk::Text* t = vk::ui::AddText(rect->gameObject(), std::move(text), ScaleUiFontSize(fontSize), alignment, colour);
    t->font = GetMenuUiFont();
    t->supportRichText = true;
    t->horizontalOverflow = vk::HorizontalWrapMode::Wrap;
    t->verticalOverflow = vk::VerticalWrapMode::Truncate;
    return t;
}

vk::Button* CreateMenuButton(vk::SceneObject* parent, std::string name, std::string label, int fontSize,
                             vk::Color colour)
{
    vk::Scene& scene = parent->scene();
    vk::RectTransform* rect = vk::ui::CreateElement(scene, std::move(name), parent);
    AddRoundedImage(rect->gameObject(), colour);
    auto* button = rect->gameObject()->AddComponent<vk::Button>();
    // GetButtonLabel looks for the name \"Label\", so renaming it would stop the label from
    // greying.
    vk::Text* text = CreateMenuText(rect->gameObject(), "Label", std::move(label), fontSize, vk::TextAnchor::MiddleCenter,
                                    MenuColours::Text);
    text->rectTransform()->SetOffsetMin({12, 6});
    text->rectTransform()->SetOffsetMax({-12, -6});
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 14;
    // The scaled font size is the upper limit, so best fit only shrinks a label that is too long.
    text->resizeTextMaxSize = text->fontSize;
    return button;
}

// Returns null for a null button and for one without a \"Label\" child.
vk::Text* GetButtonLabel(vk::Button* button)
{
    if (!button)
        return nullptr;
    vk::Transform* label = button->gameObject()->transform().Find("Label");
    return label ? label->gameObject().GetComponent<vk::Text>() : nullptr;
}

void SetMenuButtonInteractable(vk::Button* button, bool interactable)
{
    if (!button)
        return;
    button->interactable = interactable;
    // The colour is written both ways, so a label colour set by a caller is replaced with
    // MenuColours::Text when the button is turned on again.
    if (vk::Text* label = GetButtonLabel(button))
        label->color = interactable ? MenuColours::Text : vk::Color(0.6f, 0.63f, 0.7f, 0.75f);
}

void SetMenuButtonColour(vk::Button* button, vk::Color colour)
{
    if (button)
        if (auto* image = button->gameObject()->GetComponent<vk::UiImage>())
            image->color = colour;
}

void PlaceFromTop(vk::RectTransform* rect, float top, float height, float inset)
{
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    // The anchors span the parent's width, so the x size is a difference from it: an inset of 30
    // in a parent 900 wide gives -60, an element 840 wide. With the pivot on the top edge and y
    // pointing up, the element hangs down from -top.
    rect->sizeDelta = {-2 * inset, height};
    rect->anchoredPosition = {0, -top};
}

void PlaceCentred(vk::RectTransform* rect, vk::Vec2 size, vk::Vec2 position)
{
    // With both anchors on one point, sizeDelta is the element's real size. FitToOptions relies on
    // this when it sets a popup card's height.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = size;
    rect->anchoredPosition = position;
}

// The card has no label of its own to grey, so only its flag changes; the inner button also gets
// its label recoloured.
void MenuRow::SetInteractable(bool interactable) const
{
    if (vk::Button* c = card.Get())
        c->interactable = interactable;
    SetMenuButtonInteractable(button.Get(), interactable);
}

// Creates the row with an empty value text, which the caller fills through row.value. The row's
// own size and place are left to the caller or to a layout group.
MenuRow BuildMenuRow(vk::SceneObject* parent, std::string name, std::string caption, std::string buttonLabel,
                     int valueFontSize, std::function<void()> onTap)
{
    vk::Scene& scene = parent->scene();
    vk::RectTransform* rect = vk::ui::CreateElement(scene, std::move(name), parent);
    AddRoundedImage(rect->gameObject(), MenuColours::Card);
    auto* card = rect->gameObject()->AddComponent<vk::Button>();
    card->colors.highlightedColor = vk::Color(1, 1, 1, 1);

    float valueLeft = 30;
    // The caption is tested before it is moved from. With one, the value starts at 220, 20 units
    // after the caption's right end; without one, it takes the caption's place at 30.
    if (!caption.empty()) {
        vk::Text* label = CreateMenuText(rect->gameObject(), "Caption", std::move(caption), 17, vk::TextAnchor::MiddleLeft,
                                         MenuColours::Muted);
        // Pinned to the left edge: 30 to 200 units in.
        label->rectTransform()->anchorMax = {0, 1};
        label->rectTransform()->SetOffsetMin({30, 8});
        label->rectTransform()->SetOffsetMax({200, -8});
        valueLeft = 220;
    }
    vk::Text* value = CreateMenuText(rect->gameObject(), "Value", "", valueFontSize, vk::TextAnchor::MiddleLeft,
                                     MenuColours::Text);
    value->rectTransform()->SetOffsetMin({valueLeft, 8});
    // The button takes up 18 + 210 = 228 units on the right, so 250 leaves a gap of 22 after the
    // value.
    value->rectTransform()->SetOffsetMax({-250, -8});
    value->resizeTextForBestFit = true;
    value->resizeTextMinSize = 14;
    value->resizeTextMaxSize = value->fontSize;

    vk::Button* button = CreateMenuButton(rect->gameObject(), "Button", std::move(buttonLabel), 20, MenuColours::Button);
    auto* buttonRect = button->gameObject()->GetComponent<vk::RectTransform>();
    buttonRect->anchorMin = {1, 0.5f};
    buttonRect->anchorMax = {1, 0.5f};
    buttonRect->pivot = {1, 0.5f};
    buttonRect->sizeDelta = {210, 76};
    buttonRect->anchoredPosition = {-18, 0};

    if (onTap) {
        // Card and button each store their own copy of onTap, so state captured by value is not
        // shared between them.
        card->onClick.Add(onTap);
        button->onClick.Add(onTap);
    }
    MenuRow row;
    row.root = rect->gameObject();
    row.value = value;
    row.card = card;
    row.button = button;
    return row;
}

// Reads the popup's own flag: an open popup under a hidden parent still counts as open, and a
// destroyed one as closed.
bool MenuPopup::IsOpen() const
{
    const vk::SceneObject* o = root.Get();
    return o && o->activeSelf();
}

void MenuPopup::Open() const
{
    if (vk::SceneObject* o = root.Get()) {
        // Later siblings are drawn on top, so the popup covers whatever was added to the same
        // parent after it.
        o->transform().SetAsLastSibling();
        o->SetActive(true);
    }
}

void MenuPopup::Close() const
{
    if (vk::SceneObject* o = root.Get())
        o->SetActive(false);
}

void MenuPopup::ClearOptions() const
{
    if (vk::RectTransform* list = content.Get())
        DestroyChildren(list->gameObject());
}

void MenuPopup::FitToOptions(int count, float optionHeight, float maxHeight) const
{
    vk::SceneObject* o = root.Get();
    vk::Transform* card = o ? o->transform().Find("Card") : nullptr;
    auto* rect = card ? card->gameObject().GetComponent<vk::RectTransform>() : nullptr;
    if (!rect)
        return;
    // 118 and 150 are the list's top and bottom insets from BuildMenuPopup, and each option adds
    // its height and a gap of 12. Five options of 88 give 118 + 150 + 500 + 12 = 780.
    const float wanted = 118 + 150 + float(count) * (optionHeight + 12) + 12;
    // The floor of 520 is applied last: a single option of 88 wants 380 and still gets 520.
    rect->sizeDelta.y = std::max(520.0f, std::min(wanted, maxHeight));
}

void DestroyChildren(vk::SceneObject* parent)
{
    if (!parent)
        return;
    // A copy, because detaching a child changes the parent's list during the loop.
    const std::vector<vk::Transform*> old = parent->transform().children();
    for (vk::Transform* child : old) {
        vk::SceneObject& object = child->gameObject();
        // Switched off first, so the detached child is not shown during the rest of the frame.
        object.SetActive(false);
        child->SetParent(nullptr, false);
        object.scene().Destroy(&object);
    }
}

// Builds the popup hidden and with an empty list. Callers fill it with AddMenuOption, size it with
// FitToOptions and show it with Open; before refilling it they call ClearOptions, since new
// options are added to those already there.
MenuPopup BuildMenuPopup(vk::SceneObject* parent, std::string name, std::string title, vk::Vec2 cardSize)
{
    vk::Scene& scene = parent->scene();
    vk::RectTransform* overlay = CreateFullscreenRectTransform(parent, std::move(name));
    vk::ui::AddImage(overlay->gameObject(), MenuColours::Dim)->raycastTarget = true;

    vk::RectTransform* card = vk::ui::CreateElement(scene, "Card", overlay->gameObject());
    PlaceCentred(card, cardSize, {0, 0});
    AddRoundedImage(card->gameObject(), MenuColours::Card)->raycastTarget = true;

    vk::Text* heading = CreateMenuText(card->gameObject(), "Title", std::move(title), 28, vk::TextAnchor::MiddleCenter,
                                       MenuColours::Accent);
    PlaceFromTop(heading->rectTransform(), 24, 80, 30);
    heading->fontStyle = vk::FontStyle::Bold;
    heading->resizeTextForBestFit = true;
    heading->resizeTextMinSize = 16;
    heading->resizeTextMaxSize = heading->fontSize;

    vk::ScrollRect* list = vk::ui::CreateVerticalScrollView(scene, "List", card->gameObject(), 12);
    auto* listRect = list->gameObject()->GetComponent<vk::RectTransform>();
    listRect->Stretch();
    // The title ends 24 + 80 = 104 units down and the list starts at 118. Below, the close button
    // reaches up to 30 + 96 = 126 and the list ends at 150.
    listRect->SetOffsetMin({30, 150});
    listRect->SetOffsetMax({-30, -118});

    vk::Button* close = CreateMenuButton(card->gameObject(), "CloseButton", "Close", 22, MenuColours::Secondary);
    auto* closeRect = close->gameObject()->GetComponent<vk::RectTransform>();
    closeRect->anchorMin = closeRect->anchorMax = {0.5f, 0};
    closeRect->pivot = {0.5f, 0};
    closeRect->sizeDelta = {360, 96};
    closeRect->anchoredPosition = {0, 30};

    MenuPopup popup;
    popup.root = overlay->gameObject();
    popup.title = heading;
    popup.list = list;
    popup.content = list->content.Get();
    // Captures a copy, since the local popup is gone after the return. The root must be set by
    // then, or the copy would have nothing to close.
    close->onClick.Add([popup] { popup.Close(); });
    overlay->gameObject()->SetActive(false);
    return popup;
}

// Returns null when the popup's list is gone. The highlight is fixed at creation, so a changed
// selection needs a rebuilt list or SetMenuButtonColour. A tap runs only onChoose, which has to
// close the popup itself if it should close.
vk::Button* AddMenuOption(const MenuPopup& popup, std::string name, std::string label, float height, int fontSize,
                          bool selected, std::function<void()> onChoose)
{
    vk::RectTransform* list = popup.content.Get();
    if (!list)
        return nullptr;
    vk::Button* button = CreateMenuButton(list->gameObject(), std::move(name), std::move(label), fontSize,
                                          selected ? MenuColours::Selected : MenuColours::Secondary);
    // Gives the list's layout the height to use for this option; pass the same height to
    // FitToOptions so that the card fits.
    button->gameObject()->AddComponent<vk::LayoutElement>()->preferredHeight = height;
    if (onChoose)
        button->onClick.Add(std::move(onChoose));
    return button;
}

} // namespace velkaro::RuntimeBootstrap
