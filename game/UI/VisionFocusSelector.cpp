/*
 * Creates the panel on the left edge of the parent, stacks three button rows in it, then adds the
 * controller to the host and hands it the camera, panel and buttons through Configure. The rows
 * get no click handlers or selection colours here; the controller supplies both. Panel and
 * controller may sit on different objects, since `parent` takes the one and `host` the other.
 */
#include "UI/VisionFocusSelector.h"

#include "Content/ContentState.h"
#include "UI/HudWidgets.h"
#include "UI/VisionFocusController.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

namespace velkaro::RuntimeBootstrap {

namespace {

// The rows start 10, 62 and 114 below the panel's top: 46 high, they leave gaps of 6, and the last
// ends at 160 of 174. Across, 188 in 212 leaves 12 on either side.
constexpr vk::Vec2 PanelSize{212, 174};
constexpr vk::Vec2 RowSize{188, 46};
constexpr vk::Color PanelColour{0.05f, 0.08f, 0.11f, 0.72f};

// One row: a button whose image the controller colours, without a tint of its own on press or hover.
vk::Button* BuildRow(vk::SceneObject* panel, const char* name, const char* label, float top)
{
    vk::RectTransform* row =
        vk::ui::CreateElement(panel->scene(), name, panel, {0.5f, 1}, {0.5f, 1}, RowSize, {0, -top});
    row->pivot = {0.5f, 1};
    vk::UiImage* image = vk::ui::AddImage(row->gameObject(), vk::Color::White());
    image->SetSprite(GetRoundedSprite(), vk::ImageType::Sliced);
    auto* button = row->gameObject()->AddComponent<vk::Button>();
    // BackgroundOf in the controller looks here first, so this is the image RefreshRows recolours.
    button->targetGraphic = image;
    const vk::Color white = vk::Color::White();
    button->colors = {white, white, white, white};
    vk::Text* text = CreateBottomText(row->gameObject(), "Label", 24, vk::TextAnchor::MiddleCenter, {0, 0}, {1, 1}, {0, 0},
                                      {0, 0}, vk::Color::White());
    text->text = label;
    return button;
}

} // namespace

VisionFocusController* BuildVisionFocusSelector(vk::SceneObject* host, vk::SceneObject* parent,
                                                RangeGestureInput* gestureInput, WeaponView* weaponView,
                                                vk::SceneObject* farFocusTarget, bool enabled, bool inverted,
                                                GraphicsQualityMode quality)
{
    // Checked before anything is created, so a refusal leaves no half-built panel behind.
    if (!host || !parent)
        return nullptr;
    vk::RectTransform* panel = vk::ui::CreateElement(parent->scene(), "VisionFocusIndicator", parent, {0, 0.5f},
                                                     {0, 0.5f}, PanelSize, {16, 0});
    panel->pivot = {0, 0.5f};
    vk::UiImage* background = vk::ui::AddImage(panel->gameObject(), PanelColour);
    background->SetSprite(GetRoundedSprite(), vk::ImageType::Sliced);
    vk::Button* target = BuildRow(panel->gameObject(), "FocusTarget", "target", 10);
    vk::Button* front = BuildRow(panel->gameObject(), "FocusFront", "front", 62);
    vk::Button* back = BuildRow(panel->gameObject(), "FocusBack", "back", 114);

    auto* focus = host->AddComponent<VisionFocusController>();
    // Inversion and quality go in before Configure, so they are already set when it runs.
    focus->SetPresentationInverted(inverted);
    focus->graphicsQuality = quality;
    focus->Configure(vk::Camera::main(host->scene()), gestureInput, weaponView, farFocusTarget, panel->gameObject(),
                     target, front, back, enabled);
    return focus;
}

} // namespace velkaro::RuntimeBootstrap
