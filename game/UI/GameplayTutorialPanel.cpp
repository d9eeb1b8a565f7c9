/*
 * Creates the dark rounded panel near the top of the display with its label, then adds a
 * GameplayTutorialOverlay to the host and configures it with both. The panel starts hidden and is
 * shown by the overlay's first non-empty message. Hotspot indicators and the round-complete
 * callback are not connected here, so the caller has to set them on the returned overlay, after
 * checking it for null.
 */
#include "UI/GameplayTutorialPanel.h"

#include "Content/ContentState.h"
#include "Content/Preferences.h"
#include "UI/GameplayTutorialOverlay.h"
#include "UI/HudWidgets.h"
#include "Weapons/WeaponState.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

#include <algorithm>

namespace velkaro::RuntimeBootstrap {

GameplayTutorialOverlay* BuildGameplayTutorialOverlay(vk::SceneObject* host, vk::SceneObject* parent,
                                                      WeaponController* weapon, WeaponState* weaponState,
                                                      RangeGestureInput* gestureInput, WeaponView* weaponView,
                                                      bool calibration)
{
    // Dry-fire practice has no cartridges for the tutorial's loading steps.
    if (!host || !parent || calibration || !IsGameplayTutorialEnabled() ||
        (weaponState && weaponState->trainingMagazine))
        return nullptr;
    vk::Scene& scene = parent->scene();
    float safeWidth = 1080;
    if (vk::Engine* engine = vk::Engine::Current())
        safeWidth = engine->input().safeArea().width;
    // A safe width of 1080 gives 1008 and is cut to 900, while 700 gives 628. Below 552 the lower
    // limit of 480 wins and the side margins shrink under 36 each.
    const float width = std::clamp(safeWidth - 72, 480.0f, 900.0f);
    vk::RectTransform* panel =
        vk::ui::CreateElement(scene, "GameplayTutorialOverlay", parent, {0.5f, 1}, {0.5f, 1}, {width, 228}, {0, -162});
    // With the pivot on the top edge, the offset of -162 places that edge 162 units below the
    // parent's top, and the panel reaches down to 390.
    panel->pivot = {0.5f, 1};
    vk::UiImage* image = vk::ui::AddImage(panel->gameObject(), vk::Color(0.05f, 0.08f, 0.11f, 0.9f));
    image->SetSprite(GetRoundedSprite(), vk::ImageType::Sliced);
    // Neither the panel nor its label takes touches, so swipes that start on them still reach what
    // lies below.
    image->raycastTarget = false;

    vk::RectTransform* labelRect = vk::ui::CreateElement(scene, "Label", panel->gameObject());
    labelRect->Stretch();
    // The insets leave a text area of 836 by 172 in a panel of 900 by 228.
    labelRect->SetOffsetMin({32, 22});
    labelRect->SetOffsetMax({-32, -34});
    vk::Text* label = vk::ui::AddText(labelRect->gameObject(), "", ScaleUiFontSize(28), vk::TextAnchor::MiddleCenter,
                                      vk::Color(0.94f, 0.96f, 0.99f, 0.98f));
    label->font = GetMenuUiFont();
    // Long instructions shrink from the scaled size of 28 down to 16 to fit. Vertical overflow
    // then lets a text that is still too tall run past the area instead of losing lines.
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 16;
    label->resizeTextMaxSize = ScaleUiFontSize(28);
    label->horizontalOverflow = vk::HorizontalWrapMode::Wrap;
    label->verticalOverflow = vk::VerticalWrapMode::Overflow;
    label->lineSpacing = 0.96f;
    label->raycastTarget = false;
    // The engine's text has one outline effect; it carries the stronger of the two dark edges.
    auto* outline = labelRect->gameObject()->AddComponent<vk::Outline>();
    outline->effectColor = {0, 0, 0, 0.8f};
    outline->effectDistance = {2, -2};

    // Has to come before Configure, which evaluates the first step at once and may already show
    // the panel.
    panel->gameObject()->SetActive(false);
    // Sits on the host and not on the panel, so hiding the panel does not deactivate the object
    // whose Update must show it again.
    auto* overlay = host->AddComponent<GameplayTutorialOverlay>();
    overlay->Configure(weapon, weaponState, gestureInput, weaponView, panel->gameObject(), label);
    return overlay;
}

} // namespace velkaro::RuntimeBootstrap
